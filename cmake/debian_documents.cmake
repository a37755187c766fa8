# The documents of the Debian package, made from the source tree's own so that they cannot
# disagree with it: the copyright file in Debian's machine-readable format from LICENSE, the
# package changelog from CHANGELOG.md and the README compressed. They form the install
# component "debian", which only the .deb holds (see cpack_generators.cmake).

set(thermocheck_debian_dir ${PROJECT_BINARY_DIR}/debian)

# copyright: the holder from LICENSE's copyright line, and the permission notice below it as the
# licence text, each line indented by one blank and an empty line written as " .".
set(thermocheck_license ${PROJECT_SOURCE_DIR}/LICENSE)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${thermocheck_license})
file(READ ${thermocheck_license} license_text)
if(NOT license_text MATCHES "^MIT License\n\nCopyright \\(c\\) ([^\n]+)\n\n(Permission is hereby granted.*)$")
  message(FATAL_ERROR "LICENSE is not the MIT licence with one 'Copyright (c) ...' line")
endif()
set(thermocheck_copyright "${CMAKE_MATCH_1}")
string(REGEX REPLACE "\n+$" "" license_body "${CMAKE_MATCH_2}")
string(REPLACE "\n\n" "\n.\n" license_body "${license_body}")
string(REPLACE "\n" "\n " license_body " ${license_body}")
file(CONFIGURE OUTPUT ${thermocheck_debian_dir}/copyright @ONLY CONTENT
[=[Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: @PROJECT_NAME@

Files: *
Copyright: @thermocheck_copyright@
License: Expat
@license_body@
]=])

# changelog.gz: the Debian changelog, gzip -9n as Debian asks (no name or time in the header).
set(thermocheck_changelog ${thermocheck_debian_dir}/changelog)
add_custom_command(
  OUTPUT ${thermocheck_changelog}.gz
  COMMAND ${CMAKE_COMMAND} -DCHANGELOG=${PROJECT_SOURCE_DIR}/CHANGELOG.md
          -DOUTPUT=${thermocheck_changelog} -DPACKAGE=${PROJECT_NAME}
          -DVERSION=${PROJECT_VERSION} -DMAINTAINER=${THERMOCHECK_PACKAGE_MAINTAINER}
          -P ${PROJECT_SOURCE_DIR}/cmake/package_changelog.cmake
  COMMAND ${THERMOCHECK_GZIP} -9nf ${thermocheck_changelog}
  DEPENDS ${PROJECT_SOURCE_DIR}/CHANGELOG.md ${PROJECT_SOURCE_DIR}/cmake/package_changelog.cmake
  COMMENT "Writing the Debian changelog from CHANGELOG.md"
  VERBATIM)

# README.md.gz: documents over 4 kB go compressed into /usr/share/doc.
set(thermocheck_readme ${thermocheck_debian_dir}/README.md.gz)
thermocheck_gzip(${thermocheck_package_readme} ${thermocheck_readme})

add_custom_target(thermocheck_debian_documents ALL
  DEPENDS ${thermocheck_changelog}.gz ${thermocheck_readme})
install(FILES ${thermocheck_debian_dir}/copyright ${thermocheck_changelog}.gz
              ${thermocheck_readme}
  DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT debian EXCLUDE_FROM_ALL)

if(BUILD_TESTING)
  add_test(NAME package_changelog
    COMMAND ${CMAKE_COMMAND} -DGENERATOR=${PROJECT_SOURCE_DIR}/cmake/package_changelog.cmake
            -DDATA=${PROJECT_SOURCE_DIR}/cmake/package_changelog_test
            -DWORK=${PROJECT_BINARY_DIR}/package_changelog_test
            -P ${PROJECT_SOURCE_DIR}/cmake/package_changelog_test.cmake)
endif()
