# Run by cpack once it has installed a package's files into its staging folder, before the
# generator packs them (CPACK_PRE_BUILD_SCRIPTS): each file gets its package mode and time, so
# that rpmbuild and CPack's own archivers pack the same members from every build.
include(${CMAKE_CURRENT_LIST_DIR}/package_members.cmake)
thermocheck_fix_members(${CPACK_TEMPORARY_DIRECTORY})
