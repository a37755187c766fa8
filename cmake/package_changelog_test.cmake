# Tests of package_changelog.cmake: a CHANGELOG.md of every shape it reads must give the Debian
# changelog, and the RPM one, written out by hand beside it, and each malformed one must stop
# with its message and write nothing.
#
#   cmake -DGENERATOR=cmake/package_changelog.cmake -DDATA=cmake/package_changelog_test \
#         -DWORK=<scratch directory> -P cmake/package_changelog_test.cmake
cmake_minimum_required(VERSION 3.25)

foreach(input GENERATOR DATA WORK)
  if(NOT DEFINED ${input})
    message(FATAL_ERROR "package_changelog_test: -D${input}=... is missing")
  endif()
endforeach()
set(maintainer "Example Maintainer <maintainer@example.org>")
set(failures "")

# Runs the generator, further arguments before its own; leaves its exit status in `status` and
# its messages in `messages`.
function(generate changelog output version maintainer)
  execute_process(
    COMMAND ${CMAKE_COMMAND} ${ARGN} -DCHANGELOG=${changelog} -DOUTPUT=${output}
            -DPACKAGE=example -DVERSION=${version} -DMAINTAINER=${maintainer} -P ${GENERATOR}
    RESULT_VARIABLE result ERROR_VARIABLE error_text OUTPUT_QUIET)
  # CMake breaks long messages into indented lines; joined again they can be matched.
  string(REGEX REPLACE "[ \t\r\n]+" " " error_text "${error_text}")
  set(status "${result}" PARENT_SCOPE)
  set(messages "${error_text}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

generate(${DATA}/CHANGELOG.md ${WORK}/changelog 3.0.0 "${maintainer}")
if(NOT status EQUAL 0)
  string(APPEND failures "the fixture CHANGELOG.md was refused:\n${messages}\n")
else()
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${DATA}/changelog ${WORK}/changelog
    RESULT_VARIABLE differs)
  if(NOT differs EQUAL 0)
    file(READ ${WORK}/changelog written)
    string(APPEND failures
      "${WORK}/changelog differs from ${DATA}/changelog; it is:\n${written}\n")
  endif()
endif()

# The RPM form of the same fixture, and a change holding what rpmbuild would expand.
generate(${DATA}/CHANGELOG.md ${WORK}/changelog.rpm 3.0.0 "${maintainer}" -DFORMAT=rpm)
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${DATA}/changelog.rpm
                        ${WORK}/changelog.rpm RESULT_VARIABLE differs)
if(NOT status EQUAL 0 OR NOT differs EQUAL 0)
  string(APPEND failures "${WORK}/changelog.rpm differs from ${DATA}/changelog.rpm:\n${messages}\n")
endif()
file(WRITE ${WORK}/percent.md "## 1.0.0 (2026-12-22)\n\n- Within 2 % at %{_bindir}, 100%% sure.\n")
generate(${WORK}/percent.md ${WORK}/percent.rpm 1.0.0 "${maintainer}" -DFORMAT=rpm)
file(READ ${WORK}/percent.rpm written)
set(expected
  "* Tue Dec 22 2026 ${maintainer} - 1.0.0-1\n- Within 2 %% at %%{_bindir}, 100%%%% sure.\n")
if(NOT written STREQUAL expected)
  string(APPEND failures "an RPM changelog keeps a % rpmbuild would expand:\n${written}\n")
endif()

# A checkout with CR LF line ends gives the same changelog as one with LF alone.
file(WRITE ${WORK}/lf.md "## 1.0.0 (2026-12-22)\n\n- A change\n  on two lines.\n")
file(WRITE ${WORK}/crlf.md "## 1.0.0 (2026-12-22)\r\n\r\n- A change\r\n  on two lines.\r\n")
generate(${WORK}/lf.md ${WORK}/lf.changelog 1.0.0 "${maintainer}")
generate(${WORK}/crlf.md ${WORK}/crlf.changelog 1.0.0 "${maintainer}")
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/lf.changelog
                        ${WORK}/crlf.changelog RESULT_VARIABLE differs)
if(NOT status EQUAL 0 OR NOT differs EQUAL 0)
  string(APPEND failures "CR LF line ends change the changelog:\n${messages}\n")
endif()

# CASE: a name, the project version, the maintainer, the CHANGELOG.md text and a regular
# expression that the generator's message must match; further arguments go to the generator.
function(expect_refusal case version maintainer text pattern)
  set(changelog ${WORK}/${case}.md)
  set(output ${WORK}/${case}.changelog)
  file(WRITE ${changelog} "${text}")
  generate(${changelog} ${output} ${version} "${maintainer}" ${ARGN})
  if(status EQUAL 0)
    string(APPEND failures "${case}: accepted, expected a refusal matching '${pattern}'\n")
  elseif(NOT messages MATCHES "${pattern}")
    string(APPEND failures "${case}: the message does not match '${pattern}':\n${messages}\n")
  elseif(EXISTS ${output})
    string(APPEND failures "${case}: refused, but ${output} was written\n")
  endif()
  set(failures "${failures}" PARENT_SCOPE)
endfunction()

set(one "## 1.0.0 (2026-12-22)\n\n- First.\n")
expect_refusal(no_release 1.0.0 "${maintainer}" "# Changelog\n\nNothing yet.\n"
  "no release heading")
expect_refusal(heading_without_parentheses 1.0.0 "${maintainer}" "# Changelog\n\n## 1.0.0 2026-12-22\n"
  "heading_without_parentheses\\.md:3: a release heading is")
expect_refusal(version_with_letters 1.0.0a "${maintainer}" "## 1.0.0a (2026-12-22)\n\n- First.\n"
  "a release heading is")
expect_refusal(newest_is_not_the_project 1.1.0 "${maintainer}" "${one}"
  "the newest release is 1\\.0\\.0, the project's version is 1\\.1\\.0")
expect_refusal(version_repeated 1.0.0 "${maintainer}" "${one}\n## 1.0.0 (2026-12-21)\n\n- Old.\n"
  "version_repeated\\.md:5: release 1\\.0\\.0 is not older than 1\\.0\\.0")
expect_refusal(versions_compared_as_text 1.9.0 "${maintainer}"
  "## 1.9.0 (2026-12-22)\n\n- New.\n\n## 1.10.0 (2026-12-21)\n\n- Old.\n"
  "release 1\\.10\\.0 is not older than 1\\.9\\.0")
expect_refusal(date_rises 1.1.0 "${maintainer}" "## 1.1.0 (2026-12-21)\n\n- New.\n\n${one}"
  "release 1\\.0\\.0 is dated after 1\\.1\\.0")
expect_refusal(month_13 1.0.0 "${maintainer}" "## 1.0.0 (2026-13-01)\n\n- First.\n"
  "month 13 does not exist")
expect_refusal(february_29_of_2026 1.0.0 "${maintainer}" "## 1.0.0 (2026-02-29)\n\n- First.\n"
  "day 29 does not exist in 2026-2")
expect_refusal(february_29_of_2100 1.0.0 "${maintainer}" "## 1.0.0 (2100-02-29)\n\n- First.\n"
  "day 29 does not exist in 2100-2")
expect_refusal(day_0 1.0.0 "${maintainer}" "## 1.0.0 (2026-12-00)\n\n- First.\n"
  "day 0 does not exist")
expect_refusal(before_1970 1.0.0 "${maintainer}" "## 1.0.0 (1969-12-31)\n\n- First.\n"
  "the year 1969 is before 1970")
expect_refusal(empty_release 1.1.0 "${maintainer}" "## 1.1.0 (2026-12-22)\n\n${one}"
  "empty_release\\.md:1: release 1\\.1\\.0 lists no changes")
expect_refusal(indented_line_first 1.0.0 "${maintainer}" "## 1.0.0 (2026-12-22)\n\n  Indented.\n"
  "indented_line_first\\.md:3: an indented line continues no item")
expect_refusal(subheading 1.0.0 "${maintainer}" "## 1.0.0 (2026-12-22)\n\n### Added\n\n- First.\n"
  "only '## ' release headings are understood")
expect_refusal(unknown_format 1.0.0 "${maintainer}" "${one}" "-DFORMAT=yaml is neither"
  -DFORMAT=yaml)
expect_refusal(maintainer_without_address 1.0.0 "Example Maintainer" "${one}"
  "the maintainer 'Example Maintainer' is not 'Name <address>'")

if(NOT failures STREQUAL "")
  message(FATAL_ERROR "package_changelog_test:\n${failures}")
endif()
