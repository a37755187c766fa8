# Run by cpack after each generator (CPACK_POST_BUILD_SCRIPTS): writes each package file again
# so that its bytes depend on nothing but what it holds and SOURCE_DATE_EPOCH, which
# cpack_generators.cmake has set. CPack's own archives take their members' modes and order from
# the staging folder, which the umask and the file system decide, the owners from the user,
# and a ZIP's times in the local time zone. Here every member is owned by root (0), ordered by
# name in the C locale, of mode 0755 (folders and programs) or 0644 (everything else), timed
# no later than SOURCE_DATE_EPOCH, and compressed without a time stamp. rpmbuild makes the RPM
# the same way itself, told so by the package's spec.

set(epoch $ENV{SOURCE_DATE_EPOCH})
if(NOT epoch MATCHES "^[0-9]+$")
  message(FATAL_ERROR "repack: SOURCE_DATE_EPOCH is not set")
endif()
# Options that these tools would take from the environment are left out.
set(clean_env ${CMAKE_COMMAND} -E env --unset=TAR_OPTIONS --unset=GZIP --unset=ZIPOPT
              --unset=ZIP LC_ALL=C TZ=UTC0)

function(run)
  execute_process(COMMAND ${ARGN} RESULTS_VARIABLE results ERROR_VARIABLE errors)
  foreach(result IN LISTS results)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "repack: '${ARGN}' failed (${results}): ${errors}")
    endif()
  endforeach()
endfunction()

# The package's members unpacked into WORK, with the modes, owners and times they will carry.
function(unpack package work)
  file(REMOVE_RECURSE ${work})
  file(MAKE_DIRECTORY ${work})
  run(${CMAKE_COMMAND} -E chdir ${work} ${CMAKE_COMMAND} -E tar xf ${package})
  normalise(${work})
endfunction()
function(normalise work)
  run(chmod -R u=rwX,go=rX ${work})
  run(find ${work} -newermt @${epoch} -exec touch --no-dereference --date=@${epoch} {} +)
endfunction()

foreach(package IN LISTS CPACK_PACKAGE_FILES)
  get_filename_component(name ${package} NAME)
  set(work ${CPACK_TOPLEVEL_DIRECTORY}/repack)
  if(name MATCHES "\\.tar\\.gz$")
    find_program(THERMOCHECK_TAR NAMES gtar tar REQUIRED)
    find_program(THERMOCHECK_GZIP gzip REQUIRED)
    unpack(${package} ${work})
    file(GLOB members RELATIVE ${work} ${work}/*)
    run(${clean_env} ${THERMOCHECK_TAR} --create --file=- --directory=${work} --sort=name
          --format=gnu --owner=root:0 --group=root:0 --mtime=@${epoch} --clamp-mtime ${members}
        COMMAND ${clean_env} ${THERMOCHECK_GZIP} -9 --no-name
        OUTPUT_FILE ${package})
  elseif(name MATCHES "\\.zip$")
    find_program(THERMOCHECK_ZIP zip REQUIRED)
    unpack(${package} ${work})
    # zip takes the names in the order given; -X leaves out the owners and the extra times,
    # and the DOS times it writes are UTC.
    file(GLOB_RECURSE members LIST_DIRECTORIES true RELATIVE ${work} ${work}/*)
    list(SORT members)
    list(JOIN members "\n" member_lines)
    file(WRITE ${work}.list "${member_lines}\n")
    file(REMOVE ${package})
    run(${CMAKE_COMMAND} -E chdir ${work} ${clean_env} ${THERMOCHECK_ZIP} -X -9 -q -@ ${package}
        INPUT_FILE ${work}.list)
  elseif(name MATCHES "\\.deb$")
    # dpkg-deb builds the archive as Debian does: members sorted, times clamped to
    # SOURCE_DATE_EPOCH, owned by root; gzip, which compresses alike on any number of cores.
    find_program(THERMOCHECK_DPKG_DEB dpkg-deb REQUIRED)
    file(REMOVE_RECURSE ${work})
    run(${clean_env} ${THERMOCHECK_DPKG_DEB} --raw-extract ${package} ${work})
    normalise(${work})
    run(${clean_env} ${THERMOCHECK_DPKG_DEB} --root-owner-group -Zgzip -z9 --build ${work}
        ${package} OUTPUT_QUIET)
  endif()
  file(REMOVE_RECURSE ${work} ${work}.list)
endforeach()
