# Read by cpack for each generator (CPACK_PROJECT_CONFIG_FILE). The .deb holds the program and
# the Debian documents in place of the plain ones, and only a dynamic program: Debian policy
# forbids a static one. Every other package holds what a plain install does.
if(CPACK_GENERATOR STREQUAL "DEB")
  if(CPACK_THERMOCHECK_STATIC_PROGRAM)
    message(FATAL_ERROR "This build's program is static; the Debian package is built with "
                        "'cmake --workflow --preset deb'.")
  endif()
  set(CPACK_INSTALL_CMAKE_PROJECTS "${CPACK_THERMOCHECK_DEB_PROJECTS}")
endif()
