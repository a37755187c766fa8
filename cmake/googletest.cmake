# GoogleTest for the unit and end-to-end tests: GTest::gtest_main.
#
# A native build takes the installed library (Debian's libgtest-dev). A cross build has no
# library for its target, so it builds one from Debian's googletest sources (googletest
# package, /usr/src/googletest), without gmock, threads or install rules.

if(NOT CMAKE_CROSSCOMPILING)
  find_package(GTest REQUIRED)
else()
  set(THERMOCHECK_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH
    "GoogleTest sources the cross build compiles for its target")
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
