# What every package of the build shares, included before include(CPack): the same source packs
# into the same bytes whatever the build folder, clock, time zone, locale, umask and user, and
# each package is listed with its SHA-256 in SHA256SUMS beside it.
#
# At packing time cpack_generators.cmake fixes SOURCE_DATE_EPOCH (source_date_epoch.cmake says
# from what); prepare_staging.cmake gives the staged files that time and modes 0755 or 0644;
# after packing repack.cmake writes each archive again with its members sorted and owned by
# root, and sha256sums.cmake lists the packages.

# Folders that the install rules create are 0755 whatever the umask; files and the program
# are given their modes by install() itself (0644 and 0755).
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_THERMOCHECK_SOURCE_DIR ${PROJECT_SOURCE_DIR})
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/cpack_generators.cmake)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/prepare_staging.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/repack.cmake
                             ${CMAKE_CURRENT_LIST_DIR}/sha256sums.cmake)
