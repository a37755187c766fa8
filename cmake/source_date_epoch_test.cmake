# Tests of source_date_epoch.cmake: the time from the environment, from a git checkout's
# commit, from CHANGELOG.md where there is no git, and the refusals.
#
#   cmake -DSCRIPT=cmake/source_date_epoch.cmake -DWORK=<scratch directory> \
#         -P cmake/source_date_epoch_test.cmake
cmake_minimum_required(VERSION 3.25)

foreach(input SCRIPT WORK)
  if(NOT DEFINED ${input})
    message(FATAL_ERROR "source_date_epoch_test: -D${input}=... is missing")
  endif()
endforeach()
set(failures "")

# CASE: a name, the source folder, the SOURCE_DATE_EPOCH to run with ("-" for none), and the
# expected output, or a regular expression that a refusal must match when the case's name
# begins with "refused_".
function(expect case source_dir environment expected)
  if(environment STREQUAL "-")
    set(env_arguments --unset=SOURCE_DATE_EPOCH)
  else()
    set(env_arguments SOURCE_DATE_EPOCH=${environment})
  endif()
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env ${env_arguments}
            ${CMAKE_COMMAND} -DSOURCE_DIR=${source_dir} -P ${SCRIPT}
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors
    OUTPUT_STRIP_TRAILING_WHITESPACE)
  string(REGEX REPLACE "[ \t\r\n]+" " " errors "${errors}")
  if(case MATCHES "^refused_")
    if(status EQUAL 0 OR NOT errors MATCHES "${expected}")
      string(APPEND failures "${case}: status ${status}, '${output}', '${errors}'; expected a "
                             "refusal matching '${expected}'\n")
    endif()
  elseif(NOT status EQUAL 0 OR NOT output STREQUAL expected)
    string(APPEND failures
      "${case}: status ${status}, '${output}' (${errors}); expected ${expected}\n")
  endif()
  set(failures "${failures}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${WORK})
set(unpacked ${WORK}/unpacked)
file(MAKE_DIRECTORY ${unpacked})
# The newest release heading counts; 2024-02-29 12:00 UTC is 1709208000.
file(WRITE ${unpacked}/CHANGELOG.md
  "# Changelog\n\n## 1.1.0 (2024-02-29)\n\n- New.\n\n## 1.0.0 (2023-01-01)\n\n- Old.\n")
expect(changelog ${unpacked} - 1709208000)
expect(environment_first ${unpacked} 1234567890 1234567890)
expect(environment_zero ${unpacked} 0 0)
expect(refused_environment_not_a_number ${unpacked} 2024-02-29 "is '2024-02-29', not a number")
expect(refused_no_changelog_entry ${WORK} - "has no '## <version> \\(<date>\\)'")

# A checkout: its commit's time, not the changelog's.
find_program(GIT git)
if(GIT)
  set(checkout ${WORK}/checkout)
  file(MAKE_DIRECTORY ${checkout}/unpacked)
  file(COPY ${unpacked}/CHANGELOG.md DESTINATION ${checkout})
  file(COPY ${unpacked}/CHANGELOG.md DESTINATION ${checkout}/unpacked)
  execute_process(COMMAND ${GIT} init -q ${checkout})
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env GIT_COMMITTER_DATE=@1800000000 GIT_AUTHOR_DATE=@1700000000
            ${GIT} -C ${checkout} -c user.name=Test -c user.email=test@example.org
            commit -q --allow-empty -m "A commit"
    RESULT_VARIABLE status)
  if(status EQUAL 0)
    expect(git_commit ${checkout} - 1800000000)
    # A source unpacked inside some other checkout has no history of its own.
    expect(unpacked_inside_a_checkout ${checkout}/unpacked - 1709208000)
  else()
    string(APPEND failures "git could not make the test's commit\n")
  endif()
endif()

if(NOT failures STREQUAL "")
  message(FATAL_ERROR "source_date_epoch_test:\n${failures}")
endif()
