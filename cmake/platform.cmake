# The one place that chooses the platform: the device file that device/ builds (posix, windows
# or web), and what that platform's compiler and linker need for every target.
if(EMSCRIPTEN)
  set(THERMOCHECK_PLATFORM web)
  # libc++ 13 lacks a few C++20 facilities that the sources use.
  target_compile_options(thermocheck_options INTERFACE
    "SHELL:-include ${PROJECT_SOURCE_DIR}/cmake/libcxx13_compat.h")
elseif(WIN32)
  set(THERMOCHECK_PLATFORM windows)
  # Every Windows program of the build, the tests too, carries its C++ run-time inside: it needs
  # no DLL beyond KERNEL32 and the C run-time that every Windows has.
  target_link_options(thermocheck_options INTERFACE -static)
else()
  set(THERMOCHECK_PLATFORM posix)
endif()
