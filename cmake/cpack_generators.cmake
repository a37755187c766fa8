# Read by cpack for each generator (CPACK_PROJECT_CONFIG_FILE). Every package carries the
# source's time (source_date_epoch.cmake), which CPack's archives, rpmbuild and repack.cmake
# take from the environment. The .deb holds the program and the Debian documents in place of
# the plain ones, and only a dynamic program: Debian policy forbids a static one. Every other
# package holds what a plain install does.
include(${CMAKE_CURRENT_LIST_DIR}/source_date_epoch.cmake)
thermocheck_source_date_epoch(${CPACK_THERMOCHECK_SOURCE_DIR} epoch)
set(ENV{SOURCE_DATE_EPOCH} ${epoch})

if(CPACK_GENERATOR STREQUAL "DEB")
  if(CPACK_THERMOCHECK_STATIC_PROGRAM)
    message(FATAL_ERROR "This build's program is static; the Debian package is built with "
                        "'cmake --workflow --preset deb'.")
  endif()
  set(CPACK_INSTALL_CMAKE_PROJECTS "${CPACK_THERMOCHECK_DEB_PROJECTS}")
elseif(CPACK_GENERATOR STREQUAL "RPM")
  if(CPACK_THERMOCHECK_STATIC_PROGRAM)
    message(FATAL_ERROR "This build's program is static; the RPM package is built with "
                        "'cmake --workflow --preset rpm'.")
  endif()
endif()
