# Cross-compiles for 64-bit Windows with Debian's mingw-w64 (g++-mingw-w64-x86-64-posix) and
# runs the built programs under wine (wine64), so that CTest and GoogleTest's test discovery
# work as in a native build:
#
#   cmake --workflow --preset windows

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(thermocheck_mingw_prefix x86_64-w64-mingw32)
# The posix flavour: its C++ run-time has std::thread and the other threading parts.
set(CMAKE_C_COMPILER ${thermocheck_mingw_prefix}-gcc-posix)
set(CMAKE_CXX_COMPILER ${thermocheck_mingw_prefix}-g++-posix)
set(CMAKE_RC_COMPILER ${thermocheck_mingw_prefix}-windres)

# The linker leaves the PE header's time stamp at zero, so that a program built twice from the
# same source is the same file.
set(CMAKE_EXE_LINKER_FLAGS_INIT -Wl,--no-insert-timestamp)

# Headers and libraries only from the target's tree; build tools from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${thermocheck_mingw_prefix})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Debian's wine64 package puts its loader outside PATH; the wine package adds a `wine` wrapper.
find_program(THERMOCHECK_WINE NAMES wine wine64 PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
# Debian's wine64 8.0 has no preloader: in about one start in 8 000 the loader's randomly placed
# heap covers the page where wine must map the shared user data (0x7ffe0000), and wine stops
# with status 1 before the program is loaded. Without address-space randomisation that heap
# lies well clear of it, so the tests run the program under `setarch -R`.
find_program(THERMOCHECK_SETARCH setarch NO_CMAKE_FIND_ROOT_PATH)
if(THERMOCHECK_WINE AND THERMOCHECK_SETARCH)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${THERMOCHECK_SETARCH} -R ${THERMOCHECK_WINE})
elseif(THERMOCHECK_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${THERMOCHECK_WINE})
endif()
