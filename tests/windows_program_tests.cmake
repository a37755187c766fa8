# The end-to-end tests of the Windows program: the host drivers (tests/), built by this build's
# fixture, run against this build's thermocheck.exe under wine. They are the redirected runs
# (end_to_end_tests), and in place of the pseudo-terminal sessions the sessions at a console,
# which wine draws on a pseudo-terminal.
include(${PROJECT_SOURCE_DIR}/cmake/host_test_drivers.cmake)
thermocheck_host_drivers(windows_host_drivers end_to_end_tests windows_console_tests)

# The driver splits the emulator's command at blanks.
string(JOIN " " emulator_command ${CMAKE_CROSSCOMPILING_EMULATOR})
set(windows_program_environment
  THERMOCHECK_TEST_PROGRAM=$<TARGET_FILE:thermocheck>
  THERMOCHECK_TEST_EMULATOR=${emulator_command}
  WINEDEBUG=-all)
add_test(NAME windows_file_mode
  COMMAND ${THERMOCHECK_HOST_DRIVERS}/end_to_end_tests)
add_test(NAME windows_console_sessions COMMAND ${THERMOCHECK_HOST_DRIVERS}/windows_console_tests)
set_tests_properties(windows_file_mode windows_console_sessions PROPERTIES
  FIXTURES_REQUIRED windows_host_drivers
  ENVIRONMENT "${windows_program_environment}")
