# GoogleTest for the unit and end-to-end tests: GTest::gtest_main.
#
# A native build takes the installed library (Debian's libgtest-dev). A build for another C++
# library than the installed one's builds one from Debian's googletest sources (googletest
# package, /usr/src/googletest), without gmock, threads or install rules: a cross build, which
# has no library for its target, and a build against libc++, since Debian's library is built
# for libstdc++.
#
# Only the tests need it. Without it the program still builds (./run builds nothing else);
# building everything, as the test command does, then stops and says why.

option(THERMOCHECK_GOOGLETEST_FROM_SOURCE
  "Build GoogleTest from its sources with this build's compiler and C++ library"
  ${CMAKE_CROSSCOMPILING})

if(NOT THERMOCHECK_GOOGLETEST_FROM_SOURCE)
  find_package(GTest QUIET)
  if(NOT GTest_FOUND)
    set(missing "GoogleTest was not found, so the tests cannot be built; the program can be \
(./run builds only the program). Install GoogleTest (Debian: sudo apt-get install \
libgtest-dev) to build and run the tests, or configure with -DBUILD_TESTING=OFF.")
    message(WARNING "${missing}")
    # The folders add no test programs, and building everything fails with the reason.
    set(BUILD_TESTING OFF)
    add_custom_target(googletest_missing ALL
      COMMAND ${CMAKE_COMMAND} -E echo "${missing}"
      COMMAND ${CMAKE_COMMAND} -E false
      VERBATIM)
  endif()
else()
  set(THERMOCHECK_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH
    "GoogleTest sources built for this build's target and C++ library")
  if(NOT EXISTS ${THERMOCHECK_GOOGLETEST_SOURCE}/CMakeLists.txt)
    message(FATAL_ERROR "No GoogleTest sources in ${THERMOCHECK_GOOGLETEST_SOURCE}: install "
      "Debian's googletest package, set THERMOCHECK_GOOGLETEST_SOURCE, or configure with "
      "-DBUILD_TESTING=OFF")
  endif()
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  # The tests are one thread; without pthreads gtest needs no threading library on the target.
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  add_subdirectory(${THERMOCHECK_GOOGLETEST_SOURCE} ${PROJECT_BINARY_DIR}/googletest
    EXCLUDE_FROM_ALL SYSTEM)
  # Its own warnings are not this project's to fix.
  set_target_properties(gtest gtest_main PROPERTIES COMPILE_WARNING_AS_ERROR OFF)
endif()
include(GoogleTest)
