# The time every package carries, so that the same source always packs into the same bytes:
# SOURCE_DATE_EPOCH when the environment sets it, else the time of the commit that a git
# checkout of SOURCE_DIR stands at, else (an unpacked source archive has no history) the date
# of CHANGELOG.md's newest release, at 12:00 UTC as the Debian changelog stamps it.
#
#   include(source_date_epoch.cmake)
#   thermocheck_source_date_epoch(${source_dir} epoch)
#
# Run as a script it prints the time, for the checks that rebuild elsewhere:
#
#   cmake -DSOURCE_DIR=. -P cmake/source_date_epoch.cmake

include(${CMAKE_CURRENT_LIST_DIR}/days_since_1970.cmake)

function(thermocheck_source_date_epoch source_dir out)
  if(DEFINED ENV{SOURCE_DATE_EPOCH})
    if(NOT "$ENV{SOURCE_DATE_EPOCH}" MATCHES "^[0-9]+$")
      message(FATAL_ERROR "SOURCE_DATE_EPOCH is '$ENV{SOURCE_DATE_EPOCH}', not a number of "
                          "seconds since 1970-01-01 00:00:00 UTC")
    endif()
    set(${out} "$ENV{SOURCE_DATE_EPOCH}" PARENT_SCOPE)
    return()
  endif()

  # Only the source's own history counts: a folder inside some other checkout has none.
  find_program(THERMOCHECK_GIT git)
  if(THERMOCHECK_GIT AND EXISTS ${source_dir}/.git)
    execute_process(
      COMMAND ${THERMOCHECK_GIT} -C ${source_dir} log -1 --format=%ct
      OUTPUT_VARIABLE commit_time OUTPUT_STRIP_TRAILING_WHITESPACE
      RESULT_VARIABLE result ERROR_QUIET)
    if(result EQUAL 0 AND commit_time MATCHES "^[0-9]+$")
      set(${out} ${commit_time} PARENT_SCOPE)
      return()
    endif()
  endif()

  set(changelog ${source_dir}/CHANGELOG.md)
  if(EXISTS ${changelog})
    file(STRINGS ${changelog} heading REGEX "^## [0-9.]+ \\([0-9-]+\\)" LIMIT_COUNT 1)
  endif()
  if(NOT heading MATCHES "\\(([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9])\\)")
    message(FATAL_ERROR "No time for the packages: SOURCE_DATE_EPOCH is not set, ${source_dir} "
                        "is no git checkout and ${changelog} has no '## <version> (<date>)'")
  endif()
  string(REGEX MATCH "^([0-9]+)-([0-9]+)-([0-9]+)$" _ "${CMAKE_MATCH_1}")
  # Leading zeros dropped: math() would not take 08 for eight.
  math(EXPR year "1${CMAKE_MATCH_1} - 10000")
  math(EXPR month "1${CMAKE_MATCH_2} - 100")
  math(EXPR day "1${CMAKE_MATCH_3} - 100")
  thermocheck_days_since_1970(${year} ${month} ${day} days)
  math(EXPR noon "${days} * 86400 + 12 * 3600")
  set(${out} ${noon} PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  if(NOT DEFINED SOURCE_DIR)
    message(FATAL_ERROR "source_date_epoch: -DSOURCE_DIR=... is missing")
  endif()
  thermocheck_source_date_epoch(${SOURCE_DIR} epoch)
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo ${epoch})
endif()
