# Writes SHA256SUMS beside the files it lists, in the form `sha256sum -c SHA256SUMS` checks
# there: run by cpack after each generator (CPACK_POST_BUILD_SCRIPTS) for the packages it made,
# which are then still in its staging folder and go to CPACK_PACKAGE_DIRECTORY, or as a script
# for the files of a folder that is shipped as it is:
#
#   cmake -DDIR=build-web -DSITE=site -P cmake/sha256sums.cmake   # every file under build-web/site
#
# Entries of other files already in the list stay while their files exist, so that packages
# made by several generators into one folder are all listed.
cmake_policy(VERSION 3.25)

# NAMES are the names of FILES as they will be found in DIR.
function(thermocheck_write_sha256sums dir names files)
  set(sums ${dir}/SHA256SUMS)
  set(entries "")
  if(EXISTS ${sums})
    file(STRINGS ${sums} old_entries)
    foreach(entry IN LISTS old_entries)
      if(NOT entry MATCHES "^[0-9a-f]+  (.+)$")
        continue()
      endif()
      set(name "${CMAKE_MATCH_1}")
      if(NOT name IN_LIST names AND EXISTS ${dir}/${name})
        list(APPEND entries "${name}\n${entry}")
      endif()
    endforeach()
  endif()
  foreach(name file IN ZIP_LISTS names files)
    file(SHA256 ${file} digest)
    list(APPEND entries "${name}\n${digest}  ${name}")
  endforeach()
  # Ordered by name, each line without the name it was sorted by.
  list(SORT entries)
  set(text "")
  foreach(entry IN LISTS entries)
    string(REGEX REPLACE "^[^\n]*\n" "" line "${entry}")
    string(APPEND text "${line}\n")
  endforeach()
  file(WRITE ${sums} "${text}")
endfunction()

if(DEFINED CPACK_PACKAGE_FILES)
  set(names "")
  foreach(package IN LISTS CPACK_PACKAGE_FILES)
    get_filename_component(name ${package} NAME)
    list(APPEND names ${name})
  endforeach()
  thermocheck_write_sha256sums(${CPACK_PACKAGE_DIRECTORY} "${names}" "${CPACK_PACKAGE_FILES}")
elseif(DEFINED DIR AND DEFINED SITE)
  file(GLOB_RECURSE names RELATIVE ${DIR} ${DIR}/${SITE}/*)
  list(TRANSFORM names PREPEND ${DIR}/ OUTPUT_VARIABLE paths)
  thermocheck_write_sha256sums(${DIR} "${names}" "${paths}")
else()
  message(FATAL_ERROR "sha256sums: run by cpack, or with -DDIR=... -DSITE=...")
endif()
