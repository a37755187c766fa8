# The students' guide in Russian (README.ru.md) and the Russian manual page in every download,
# and each download's own README, which opens with how to start that download's program.
# Included by packaging.cmake before any package is set up; the README of each download is
# the variable named here:
#
#   thermocheck_zip_readme       README.txt of the Windows ZIP
#   thermocheck_package_readme   README.md.gz of the .deb
#   thermocheck_archive_readme   README.md of the stand-alone archive
#   thermocheck_rpm_readme       README.md of the RPM
#
# A download's README is README.md with doc/start/<download>.md after its title.

include(GNUInstallDirs)

# thermocheck_download_readme(VAR DOWNLOAD): sets VAR to the path of DOWNLOAD's README, written
# at configure time (and again whenever README.md or the start text changes).
function(thermocheck_download_readme var download)
  set(readme ${PROJECT_SOURCE_DIR}/README.md)
  set(start ${PROJECT_SOURCE_DIR}/doc/start/${download}.md)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${readme} ${start})
  file(READ ${readme} readme_text)
  file(READ ${start} start_text)
  if(NOT readme_text MATCHES "^(# [^\n]+\n\n)(.+)$")
    message(FATAL_ERROR "README.md does not begin with a '# ' title and an empty line")
  endif()
  set(text "${CMAKE_MATCH_1}${start_text}\n${CMAKE_MATCH_2}")
  set(output ${PROJECT_BINARY_DIR}/readme/${download}/README.md)
  file(CONFIGURE OUTPUT ${output} CONTENT "@text@" @ONLY)
  set(${var} ${output} PARENT_SCOPE)
endfunction()

set(thermocheck_guide ${PROJECT_SOURCE_DIR}/README.ru.md)

if(WIN32)
  thermocheck_download_readme(thermocheck_zip_readme zip)
  # An ASCII name unpacks alike with every unzip tool, whatever the code page; the text is
  # UTF-8 with a byte order mark and CR LF, as Notepad shows it on every Windows version.
  set(thermocheck_zip_guide ${PROJECT_BINARY_DIR}/zip/README.ru.txt)
  add_custom_command(
    OUTPUT ${thermocheck_zip_guide}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${thermocheck_guide} -DOUTPUT=${thermocheck_zip_guide}
            -P ${PROJECT_SOURCE_DIR}/cmake/windows_text.cmake
    DEPENDS ${thermocheck_guide} ${PROJECT_SOURCE_DIR}/cmake/windows_text.cmake
    COMMENT "README.ru.txt for the Windows package"
    VERBATIM)
  add_custom_target(thermocheck_zip_guide ALL DEPENDS ${thermocheck_zip_guide})
  install(FILES ${thermocheck_zip_guide} DESTINATION .)
  return()
endif()

thermocheck_download_readme(thermocheck_package_readme package)
thermocheck_download_readme(thermocheck_archive_readme archive)
thermocheck_download_readme(thermocheck_rpm_readme rpm)

# thermocheck_gzip(SOURCE OUTPUT): OUTPUT is SOURCE compressed with gzip -9n, which keeps the
# name and time stamp out of the header, as Debian asks for manual pages and documents; every
# compressed page and document of the packages is made by it.
find_program(THERMOCHECK_GZIP gzip REQUIRED)
function(thermocheck_gzip source output)
  string(REGEX REPLACE "\\.gz$" "" copy ${output})
  get_filename_component(name ${source} NAME)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${copy}
    COMMAND ${THERMOCHECK_GZIP} -9nf ${copy}
    DEPENDS ${source}
    COMMENT "Compressing ${name}"
    VERBATIM)
endfunction()

# The Russian manual page, where man looks under a Russian locale (or with man -L ru).
set(thermocheck_ru_man_page ${PROJECT_BINARY_DIR}/doc/ru/thermocheck.1.gz)
thermocheck_gzip(${PROJECT_SOURCE_DIR}/doc/thermocheck.ru.1 ${thermocheck_ru_man_page})
# The .deb's guide is compressed like its other documents over 4 kB.
set(thermocheck_package_guide ${PROJECT_BINARY_DIR}/debian/README.ru.md.gz)
thermocheck_gzip(${thermocheck_guide} ${thermocheck_package_guide})
add_custom_target(thermocheck_russian_documents ALL
  DEPENDS ${thermocheck_ru_man_page} ${thermocheck_package_guide})

install(FILES ${thermocheck_ru_man_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/ru/man1)
install(FILES ${thermocheck_guide} DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT standalone)
install(FILES ${thermocheck_package_guide} DESTINATION ${CMAKE_INSTALL_DOCDIR}
  COMPONENT debian EXCLUDE_FROM_ALL)
