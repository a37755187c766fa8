# The end-to-end drivers (tests/) are POSIX host programs: a cross build (Windows, WebAssembly)
# cannot compile them, so it runs them against its own program from a native build.
#
# That native build is this build's own, in host-drivers/, told nothing of this one but the
# access code, which the drivers' golden sessions type: a test never builds in another tree,
# where a second run or a build of that tree would race it. THERMOCHECK_HOST_BUILD may name a
# native build of this source instead, whose drivers are then built beforehand and only looked
# for here.
set(THERMOCHECK_HOST_BUILD "" CACHE PATH
  "Native build whose end-to-end drivers, built beforehand, a cross build's tests run (empty: its own)")

# thermocheck_host_drivers(FIXTURE targets...) adds the fixture test FIXTURE that builds
# `targets` in this build's native tree (configuring it first), or finds them in
# THERMOCHECK_HOST_BUILD, and sets THERMOCHECK_HOST_DRIVERS to the folder that holds them.
function(thermocheck_host_drivers fixture)
  string(JOIN " " targets ${ARGN})
  if(THERMOCHECK_HOST_BUILD STREQUAL "")
    set(host_build ${PROJECT_BINARY_DIR}/host-drivers)
    # Its compiler is the system's, whatever this build's is.
    set(command "{ test -f '${host_build}/CMakeCache.txt' || \
      env -u CC -u CXX -u CMAKE_TOOLCHAIN_FILE '${CMAKE_COMMAND}' -S '${PROJECT_SOURCE_DIR}' \
        -B '${host_build}' -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DTHERMOCHECK_REVEAL_CODE=${THERMOCHECK_REVEAL_CODE} >/dev/null; } && \
      '${CMAKE_COMMAND}' --build '${host_build}' --target ${targets}")
  else()
    set(host_build ${THERMOCHECK_HOST_BUILD})
    load_cache(${host_build} READ_WITH_PREFIX host_ THERMOCHECK_REVEAL_CODE)
    if(NOT host_THERMOCHECK_REVEAL_CODE STREQUAL THERMOCHECK_REVEAL_CODE)
      message(FATAL_ERROR "THERMOCHECK_HOST_BUILD (${host_build}) has the access code "
        "'${host_THERMOCHECK_REVEAL_CODE}', this build ${THERMOCHECK_REVEAL_CODE}")
    endif()
    set(command "for driver in ${targets}; do test -x '${host_build}/tests/'\$driver || \
      { echo \"no \$driver in ${host_build}/tests: build it there first \
(cmake --build '${host_build}' --target ${targets})\" >&2; exit 1; }; done")
  endif()
  add_test(NAME ${fixture} COMMAND sh -c "${command}")
  set_tests_properties(${fixture} PROPERTIES FIXTURES_SETUP ${fixture} TIMEOUT 1200)
  set(THERMOCHECK_HOST_DRIVERS ${host_build}/tests PARENT_SCOPE)
  message(STATUS "End-to-end drivers from the native build in ${host_build}")
endfunction()
