# The end-to-end drivers (tests/) are POSIX host programs: a cross build (Windows, WebAssembly)
# cannot compile them, so it runs them against its own program from a host build of their own,
# made by a test fixture inside this build's tree (host-drivers/), never in the source tree.
#
# thermocheck_host_drivers(FIXTURE targets...) adds the fixture test FIXTURE that configures the
# host build once and builds `targets` there, and sets THERMOCHECK_HOST_DRIVERS to the folder
# that holds them.
function(thermocheck_host_drivers fixture)
  set(host_build ${PROJECT_BINARY_DIR}/host-drivers)
  string(JOIN " " targets ${ARGN})
  # The host build is told nothing of this one but its access code, which the goldens stand
  # for: its compiler is the system's.
  add_test(NAME ${fixture}
    COMMAND env -u CC -u CXX -u CMAKE_TOOLCHAIN_FILE sh -c "\
      { test -f '${host_build}/CMakeCache.txt' || \
        '${CMAKE_COMMAND}' -S '${PROJECT_SOURCE_DIR}' -B '${host_build}' \
          -DCMAKE_BUILD_TYPE=RelWithDebInfo \
          -DTHERMOCHECK_REVEAL_CODE=${THERMOCHECK_REVEAL_CODE} >/dev/null; } && \
      '${CMAKE_COMMAND}' --build '${host_build}' --parallel --target ${targets}")
  set_tests_properties(${fixture} PROPERTIES FIXTURES_SETUP ${fixture} TIMEOUT 1200)
  set(THERMOCHECK_HOST_DRIVERS ${host_build}/tests PARENT_SCOPE)
endfunction()
