# The end-to-end tests of the Windows program: the default build's host drivers (tests/), made
# there if they are not yet, run against this build's thermocheck.exe under wine. They are the
# file-mode sessions, and the sessions at a console, which wine draws on a pseudo-terminal.

set(host_build ${PROJECT_SOURCE_DIR}/build)
add_test(NAME windows_host_end_to_end_drivers
  COMMAND sh -c "test -f build/CMakeCache.txt || '${CMAKE_COMMAND}' --preset default
                 '${CMAKE_COMMAND}' --build build --target end_to_end_tests windows_console_tests"
  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
set_tests_properties(windows_host_end_to_end_drivers PROPERTIES
  FIXTURES_SETUP windows_host_drivers)

set(windows_program_environment
  THERMOCHECK_TEST_PROGRAM=$<TARGET_FILE:thermocheck>
  THERMOCHECK_TEST_EMULATOR=${CMAKE_CROSSCOMPILING_EMULATOR}
  WINEDEBUG=-all)
add_test(NAME windows_file_mode
  COMMAND ${host_build}/tests/end_to_end_tests --gtest_filter=-Terminal*:*Terminal*)
add_test(NAME windows_console_sessions COMMAND ${host_build}/tests/windows_console_tests)
set_tests_properties(windows_file_mode windows_console_sessions PROPERTIES
  FIXTURES_REQUIRED windows_host_drivers
  ENVIRONMENT "${windows_program_environment}")
