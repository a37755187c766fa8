# The end-to-end drivers (tests/) are POSIX host programs: a cross build (Windows, WebAssembly)
# cannot compile them, so it runs them against its own program from a native build.
#
# THERMOCHECK_HOST_BUILD names that native build. Left empty, it is the default build (build/ in
# the source tree) when that exists and was made with the same access code, which the drivers'
# golden sessions type; otherwise this build makes a native tree of its own in host-drivers/,
# told nothing of this one but the access code.
set(THERMOCHECK_HOST_BUILD "" CACHE PATH
  "Native build of this source whose end-to-end drivers a cross build's tests run (empty: build/ if it fits, else one of this build's own)")

# thermocheck_host_drivers(FIXTURE targets...) adds the fixture test FIXTURE that builds
# `targets` in the native build (configuring it first when it is this build's own), and sets
# THERMOCHECK_HOST_DRIVERS to the folder that holds them.
function(thermocheck_host_drivers fixture)
  set(host_build "${THERMOCHECK_HOST_BUILD}")
  if(host_build STREQUAL "" AND EXISTS ${PROJECT_SOURCE_DIR}/build/CMakeCache.txt)
    load_cache(${PROJECT_SOURCE_DIR}/build READ_WITH_PREFIX default_
      THERMOCHECK_REVEAL_CODE CMAKE_TOOLCHAIN_FILE BUILD_TESTING)
    if(default_THERMOCHECK_REVEAL_CODE STREQUAL THERMOCHECK_REVEAL_CODE
       AND NOT default_CMAKE_TOOLCHAIN_FILE AND NOT default_BUILD_TESTING STREQUAL "OFF")
      set(host_build ${PROJECT_SOURCE_DIR}/build)
    endif()
  endif()
  string(JOIN " " targets ${ARGN})
  if(host_build STREQUAL "")
    set(host_build ${PROJECT_BINARY_DIR}/host-drivers)
    # Its compiler is the system's, whatever this build's is.
    set(configure "{ test -f '${host_build}/CMakeCache.txt' || \
      env -u CC -u CXX -u CMAKE_TOOLCHAIN_FILE '${CMAKE_COMMAND}' -S '${PROJECT_SOURCE_DIR}' \
        -B '${host_build}' -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DTHERMOCHECK_REVEAL_CODE=${THERMOCHECK_REVEAL_CODE} >/dev/null; } && ")
  else()
    set(configure "")
  endif()
  add_test(NAME ${fixture}
    COMMAND sh -c "${configure}'${CMAKE_COMMAND}' --build '${host_build}' --target ${targets}")
  set_tests_properties(${fixture} PROPERTIES FIXTURES_SETUP ${fixture} TIMEOUT 1200)
  set(THERMOCHECK_HOST_DRIVERS ${host_build}/tests PARENT_SCOPE)
  message(STATUS "End-to-end drivers from the native build in ${host_build}")
endfunction()
