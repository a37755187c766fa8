# The one place that chooses the platform: the device file that device/ builds (posix, windows
# or web), and what that platform's compiler and linker need for every target.
if(EMSCRIPTEN)
  set(THERMOCHECK_PLATFORM web)
  # libc++ 13 lacks a few C++20 facilities that the sources use.
  target_compile_options(thermocheck_options INTERFACE
    "SHELL:-include ${PROJECT_SOURCE_DIR}/cmake/libcxx13_compat.h")
  # The page downloads the module: nothing throws, so the code and tables of exceptions and of
  # run-time type information are left out (a library check that would throw aborts instead),
  # and the whole program is optimised as one at the link.
  target_compile_options(thermocheck_options INTERFACE -fno-exceptions -fno-rtti -flto)
  target_link_options(thermocheck_options INTERFACE -flto)
elseif(WIN32)
  set(THERMOCHECK_PLATFORM windows)
  # Every Windows program of the build, the tests too, carries its C++ run-time inside: it needs
  # no DLL beyond KERNEL32 and the C run-time that every Windows has.
  target_link_options(thermocheck_options INTERFACE -static)
else()
  set(THERMOCHECK_PLATFORM posix)
endif()

# How the Release programs are linked, in the linker's own options:
#   THERMOCHECK_RELEASE_LINK_OPTIONS   the program: stripped, without the code nothing refers
#                                      to, and static unless THERMOCHECK_STATIC is off
#   THERMOCHECK_FLOOR_LINK_OPTIONS     the benchmarks' floor program: stripped and static alike
# GNU ld strips with -s and drops unreferenced sections with --gc-sections. Apple's linker
# drops unreferenced code with -dead_strip, takes -s as obsolete (the symbols go with strip(1),
# as `cmake --install --strip` does), and Apple supports no static programs.
if(APPLE)
  if(THERMOCHECK_STATIC)
    message(STATUS "Apple supports no static programs: the Release program is linked "
      "dynamically (THERMOCHECK_STATIC does not apply)")
    set(THERMOCHECK_STATIC OFF)
  endif()
  set(THERMOCHECK_RELEASE_LINK_OPTIONS -Wl,-dead_strip)
  set(THERMOCHECK_FLOOR_LINK_OPTIONS "")
else()
  set(THERMOCHECK_RELEASE_LINK_OPTIONS -s -Wl,--gc-sections)
  set(THERMOCHECK_FLOOR_LINK_OPTIONS -s)
  if(THERMOCHECK_STATIC)
    list(APPEND THERMOCHECK_RELEASE_LINK_OPTIONS -static)
    list(APPEND THERMOCHECK_FLOOR_LINK_OPTIONS -static)
  endif()
endif()
