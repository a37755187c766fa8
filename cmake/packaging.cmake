# Install rules and the Debian package.
#
#   cmake --install build-release --prefix /usr/local   # the program, its manual page and docs
#   cd build-release && cpack -G DEB                      # thermocheck_<version>_<arch>.deb
#
# The package version is the project version; nothing here repeats it.

# The Windows program is shipped as a ZIP instead.
if(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/windows_package.cmake)
  return()
endif()

include(GNUInstallDirs)

install(TARGETS thermocheck RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Manual pages are installed compressed, as Debian expects; -n keeps the name and time stamp out
# of the gzip header, so the same page always gives the same bytes.
find_program(THERMOCHECK_GZIP gzip REQUIRED)
set(thermocheck_man_source ${PROJECT_SOURCE_DIR}/doc/thermocheck.1)
set(thermocheck_man_page ${PROJECT_BINARY_DIR}/doc/thermocheck.1)
add_custom_command(
  OUTPUT ${thermocheck_man_page}.gz
  COMMAND ${CMAKE_COMMAND} -E copy ${thermocheck_man_source} ${thermocheck_man_page}
  COMMAND ${THERMOCHECK_GZIP} -9nf ${thermocheck_man_page}
  DEPENDS ${thermocheck_man_source}
  COMMENT "Compressing the manual page thermocheck.1"
  VERBATIM)
add_custom_target(thermocheck_man_page ALL DEPENDS ${thermocheck_man_page}.gz)
install(FILES ${thermocheck_man_page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/CHANGELOG.md
  DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(THERMOCHECK_PACKAGE_MAINTAINER "thermocheck maintainers <thermocheck@example.org>" CACHE STRING
  "Maintainer field of the Debian package: a name and an address in angle brackets")

set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VENDOR "thermocheck maintainers")
set(CPACK_PACKAGE_CONTACT ${THERMOCHECK_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY ${PROJECT_DESCRIPTION})
# Debian shows the long description as it is wrapped here: lines under 80 columns.
set(CPACK_PACKAGE_DESCRIPTION
  "An interactive console program for students of a thermodynamics course.
It asks for a problem number of the individual-assignment book, then for
the problem's one, two or three numeric answers, and says for each whether
it lies within 2 % of the answer in the built-in key. The dialogue is in
Russian, written in the CP866 code page with CR LF line ends; input and
output may be redirected for batch checks.")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${THERMOCHECK_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# The Release program is linked statically (THERMOCHECK_STATIC) and then needs no package at
# all; any other program is dynamic, and dpkg-shlibdeps (from dpkg-dev) names its libraries.
if((THERMOCHECK_STATIC AND CMAKE_BUILD_TYPE STREQUAL "Release")
   OR " ${CMAKE_EXE_LINKER_FLAGS} " MATCHES " -static ")
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
else()
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()

include(CPack)
