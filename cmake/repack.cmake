# Run by cpack after each generator (CPACK_POST_BUILD_SCRIPTS): writes each package file again
# so that its bytes depend on nothing but what it holds and SOURCE_DATE_EPOCH, which
# cpack_generators.cmake has set. CPack's own archives take their members' order from the
# staging folder, which the file system decides, a tarball's owners from the user, a ZIP's
# times in the local time zone, and a .deb's member modes from the umask. Here every member is
# owned by root (0), ordered by name in the C locale, of mode 0755 (folders and programs) or
# 0644 (everything else), timed at SOURCE_DATE_EPOCH, and compressed without a time stamp.
# rpmbuild makes the RPM the same way itself, told so by the settings CPack hands it.

include(${CMAKE_CURRENT_LIST_DIR}/package_members.cmake)
set(epoch $ENV{SOURCE_DATE_EPOCH})
# Options that these tools would take from the environment are left out.
set(clean_env ${CMAKE_COMMAND} -E env --unset=TAR_OPTIONS --unset=GZIP --unset=ZIPOPT
              --unset=ZIP LC_ALL=C TZ=UTC0)

# The package's members unpacked into WORK, with the modes and times they will carry.
function(unpack package work)
  file(REMOVE_RECURSE ${work})
  file(MAKE_DIRECTORY ${work})
  thermocheck_run(${CMAKE_COMMAND} -E chdir ${work} ${CMAKE_COMMAND} -E tar xf ${package})
  thermocheck_fix_members(${work})
endfunction()

foreach(package IN LISTS CPACK_PACKAGE_FILES)
  get_filename_component(name ${package} NAME)
  set(work ${CPACK_TOPLEVEL_DIRECTORY}/repack)
  if(name MATCHES "\\.tar\\.gz$")
    find_program(THERMOCHECK_TAR NAMES gtar tar REQUIRED)
    find_program(THERMOCHECK_GZIP gzip REQUIRED)
    unpack(${package} ${work})
    file(GLOB members RELATIVE ${work} ${work}/*)
    thermocheck_run(${clean_env} ${THERMOCHECK_TAR} --create --file=- --directory=${work}
          --sort=name --format=gnu --owner=root:0 --group=root:0 --mtime=@${epoch} ${members}
        COMMAND ${clean_env} ${THERMOCHECK_GZIP} -9 --no-name
        OUTPUT_FILE ${package})
  elseif(name MATCHES "\\.zip$")
    find_program(THERMOCHECK_ZIP zip REQUIRED)
    unpack(${package} ${work})
    # zip takes the names in the order given; -X leaves out the owners and the extra times,
    # and the DOS times it writes are UTC.
    file(GLOB_RECURSE members LIST_DIRECTORIES true RELATIVE ${work} ${work}/*)
    list(SORT members)
    list(JOIN members "\n" member_lines)
    file(WRITE ${work}.list "${member_lines}\n")
    file(REMOVE ${package})
    thermocheck_run(${CMAKE_COMMAND} -E chdir ${work} ${clean_env} ${THERMOCHECK_ZIP} -X -9 -q
          -@ ${package}
        INPUT_FILE ${work}.list)
  elseif(name MATCHES "\\.deb$")
    # dpkg-deb builds the archive as Debian does: members sorted, times clamped to
    # SOURCE_DATE_EPOCH, owned by root; gzip, which compresses alike on any number of cores.
    find_program(THERMOCHECK_DPKG_DEB dpkg-deb REQUIRED)
    file(REMOVE_RECURSE ${work})
    thermocheck_run(${clean_env} ${THERMOCHECK_DPKG_DEB} --raw-extract ${package} ${work})
    thermocheck_fix_members(${work})
    thermocheck_run(${clean_env} ${THERMOCHECK_DPKG_DEB} --root-owner-group -Zgzip -z9
          --build ${work} ${package}
        OUTPUT_QUIET)
  endif()
  file(REMOVE_RECURSE ${work} ${work}.list)
endforeach()
