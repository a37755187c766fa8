# Install rules, the Debian package, the RPM package and the stand-alone archive.
#
#   cmake --workflow --preset deb       # build-deb/thermocheck_<version>_<arch>.deb
#   cmake --workflow --preset rpm       # build-rpm/thermocheck-<version>-1.<arch>.rpm
#   cmake --workflow --preset release   # build-release/thermocheck-<version>-linux-<arch>.tar.gz
#   cmake --install build-release --prefix /usr/local   # the archive's files, unpacked
#
# The package version is the project version; nothing here repeats it.

include(${CMAKE_CURRENT_LIST_DIR}/russian_guide.cmake)

# The Windows program is shipped as a ZIP instead.
if(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/windows_package.cmake)
  return()
endif()

# The page's site folder is shipped as it is: SHA256SUMS beside it lists its files.
if(EMSCRIPTEN)
  add_custom_target(thermocheck_site_checksums ALL
    COMMAND ${CMAKE_COMMAND} -DDIR=${PROJECT_BINARY_DIR} -DSITE=site
            -P ${CMAKE_CURRENT_LIST_DIR}/sha256sums.cmake
    COMMENT "Listing the site's files in SHA256SUMS"
    VERBATIM)
  add_dependencies(thermocheck_site_checksums thermocheck_site)
endif()

include(GNUInstallDirs)

install(TARGETS thermocheck RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Manual pages are installed compressed, as Debian expects, by thermocheck_gzip
# (russian_guide.cmake), so the same page always gives the same bytes.
set(thermocheck_man_page ${PROJECT_BINARY_DIR}/doc/thermocheck.1.gz)
thermocheck_gzip(${PROJECT_SOURCE_DIR}/doc/thermocheck.1 ${thermocheck_man_page})
add_custom_target(thermocheck_man_page ALL DEPENDS ${thermocheck_man_page})
install(FILES ${thermocheck_man_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The static Release program is for the archive (THERMOCHECK_STATIC); a dynamic one for the
# packages, which install it under /usr.
if((THERMOCHECK_STATIC AND CMAKE_BUILD_TYPE STREQUAL "Release")
   OR " ${CMAKE_EXE_LINKER_FLAGS} " MATCHES " -static ")
  set(CPACK_THERMOCHECK_STATIC_PROGRAM ON)
else()
  set(CPACK_THERMOCHECK_STATIC_PROGRAM OFF)
endif()

# The archive, the RPM and a plain install hold the documents as they are; the .deb holds its
# own. The README opens with how to start the program: from the unpacked archive for the
# static program, from /usr/bin, where the RPM puts it, for a dynamic one.
if(CPACK_THERMOCHECK_STATIC_PROGRAM)
  set(thermocheck_plain_readme ${thermocheck_archive_readme})
else()
  set(thermocheck_plain_readme ${thermocheck_rpm_readme})
endif()
install(FILES ${thermocheck_plain_readme} ${PROJECT_SOURCE_DIR}/CHANGELOG.md
              ${PROJECT_SOURCE_DIR}/LICENSE
  DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT standalone)

set(THERMOCHECK_PACKAGE_MAINTAINER "thermocheck maintainers <thermocheck@example.org>" CACHE STRING
  "Maintainer field of the Debian package: a name and an address in angle brackets")
set(THERMOCHECK_PACKAGE_URL "https://thermocheck.example.org/" CACHE STRING
  "URL field of the RPM package: where the program and its source are published")
include(${CMAKE_CURRENT_LIST_DIR}/debian_documents.cmake)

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
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  string(TOLOWER "${CMAKE_SYSTEM_PROCESSOR}" thermocheck_processor)
  set(CPACK_PACKAGE_FILE_NAME ${PROJECT_NAME}-${PROJECT_VERSION}-linux-${thermocheck_processor})
endif()
include(${CMAKE_CURRENT_LIST_DIR}/reproducible_packages.cmake)
if(BUILD_TESTING)
  add_test(NAME source_date_epoch
    COMMAND ${CMAKE_COMMAND} -DSCRIPT=${PROJECT_SOURCE_DIR}/cmake/source_date_epoch.cmake
            -DWORK=${PROJECT_BINARY_DIR}/source_date_epoch_test
            -P ${PROJECT_SOURCE_DIR}/cmake/source_date_epoch_test.cmake)
endif()
# The .deb: rules without a COMPONENT (CMake's "Unspecified") and the Debian documents.
set(CPACK_THERMOCHECK_DEB_PROJECTS
  ${PROJECT_BINARY_DIR} ${PROJECT_NAME} Unspecified /
  ${PROJECT_BINARY_DIR} ${PROJECT_NAME} debian /)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${THERMOCHECK_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# The package's program is dynamic, as Debian asks; dpkg-shlibdeps (from dpkg-dev) names the
# libraries it needs.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

# The RPM: what a plain install holds, under /usr; rpmbuild finds the libraries it needs. Its
# build settings fix the build host and take the build time and the files' times from
# SOURCE_DATE_EPOCH; it makes no build-id links, which belong to debug packages; the packager
# is the maintainer. Folders that the system's packages own (the Russian manual folders
# included: Fedora's filesystem package owns them) are not listed as its own, as rpmlint asks
# of standard folders. Its changelog is made from CHANGELOG.md.
set(thermocheck_rpm_changelog ${PROJECT_BINARY_DIR}/rpm/changelog)
add_custom_command(
  OUTPUT ${thermocheck_rpm_changelog}
  COMMAND ${CMAKE_COMMAND} -DCHANGELOG=${PROJECT_SOURCE_DIR}/CHANGELOG.md
          -DOUTPUT=${thermocheck_rpm_changelog} -DPACKAGE=${PROJECT_NAME}
          -DVERSION=${PROJECT_VERSION} -DMAINTAINER=${THERMOCHECK_PACKAGE_MAINTAINER} -DFORMAT=rpm
          -P ${PROJECT_SOURCE_DIR}/cmake/package_changelog.cmake
  DEPENDS ${PROJECT_SOURCE_DIR}/CHANGELOG.md ${PROJECT_SOURCE_DIR}/cmake/package_changelog.cmake
  COMMENT "Writing the RPM changelog from CHANGELOG.md"
  VERBATIM)
add_custom_target(thermocheck_rpm_changelog ALL DEPENDS ${thermocheck_rpm_changelog})
set(CPACK_RPM_CHANGELOG_FILE ${thermocheck_rpm_changelog})
set(CPACK_RPM_FILE_NAME RPM-DEFAULT)
set(CPACK_RPM_PACKAGE_RELEASE 1)
set(CPACK_RPM_PACKAGE_LICENSE MIT)
set(CPACK_RPM_PACKAGE_GROUP "Applications/Engineering")
set(CPACK_RPM_PACKAGE_URL ${THERMOCHECK_PACKAGE_URL})
set(CPACK_RPM_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGE_RELOCATABLE OFF)  # CPack's default; an RPM would then name /usr a prefix
set(CPACK_RPM_PACKAGE_AUTOREQPROV ON)
set(CPACK_RPM_DEFAULT_DIR_PERMISSIONS ${CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})
set(CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION
  /usr/share/man /usr/share/man/man1 /usr/share/man/ru /usr/share/man/ru/man1)
set(CPACK_RPM_SPEC_MORE_DEFINE "%define _buildhost reproducible
%define use_source_date_epoch_as_buildtime 1
%define clamp_mtime_to_source_date_epoch 1
%define _build_id_links none
%define packager ${THERMOCHECK_PACKAGE_MAINTAINER}")

include(CPack)
