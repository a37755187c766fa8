# The Windows program as a ZIP, the way Windows programs without an installer are shipped:
#
#   cmake --workflow --preset windows    # build-windows/thermocheck-<version>-win64.zip
#
# gives thermocheck-<version>-win64.zip, which unpacks into a folder of that name holding
# thermocheck.exe, README.txt, LICENSE.txt (when the sources have a LICENSE) and the manual page
# as text, thermocheck.txt. The texts are UTF-8 with CR LF line ends, which every Windows
# editor reads.

find_program(THERMOCHECK_GROFF groff REQUIRED)
set(thermocheck_zip_texts ${PROJECT_BINARY_DIR}/zip)
set(thermocheck_text_script ${PROJECT_SOURCE_DIR}/cmake/windows_text.cmake)

set(thermocheck_zip_files ${thermocheck_zip_texts}/README.txt ${thermocheck_zip_texts}/thermocheck.txt)
add_custom_command(
  OUTPUT ${thermocheck_zip_texts}/README.txt
  COMMAND ${CMAKE_COMMAND} -DINPUT=${PROJECT_SOURCE_DIR}/README.md
          -DOUTPUT=${thermocheck_zip_texts}/README.txt -P ${thermocheck_text_script}
  DEPENDS ${PROJECT_SOURCE_DIR}/README.md ${thermocheck_text_script}
  COMMENT "README.txt for the Windows package"
  VERBATIM)
add_custom_command(
  OUTPUT ${thermocheck_zip_texts}/thermocheck.txt
  COMMAND ${CMAKE_COMMAND} -DGROFF=${THERMOCHECK_GROFF} -DINPUT=${PROJECT_SOURCE_DIR}/doc/thermocheck.1
          -DOUTPUT=${thermocheck_zip_texts}/thermocheck.txt -P ${thermocheck_text_script}
  DEPENDS ${PROJECT_SOURCE_DIR}/doc/thermocheck.1 ${thermocheck_text_script}
  COMMENT "The manual page as text for the Windows package"
  VERBATIM)
if(EXISTS ${PROJECT_SOURCE_DIR}/LICENSE)
  list(APPEND thermocheck_zip_files ${thermocheck_zip_texts}/LICENSE.txt)
  add_custom_command(
    OUTPUT ${thermocheck_zip_texts}/LICENSE.txt
    COMMAND ${CMAKE_COMMAND} -DINPUT=${PROJECT_SOURCE_DIR}/LICENSE
            -DOUTPUT=${thermocheck_zip_texts}/LICENSE.txt -P ${thermocheck_text_script}
    DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE ${thermocheck_text_script}
    COMMENT "LICENSE.txt for the Windows package"
    VERBATIM)
endif()
add_custom_target(thermocheck_zip_texts ALL DEPENDS ${thermocheck_zip_files})

# Everything at the top of the folder: the program runs from where it was unpacked.
install(TARGETS thermocheck RUNTIME DESTINATION .)
install(FILES ${thermocheck_zip_files} DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VENDOR "thermocheck maintainers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY ${PROJECT_DESCRIPTION})
set(CPACK_PACKAGE_FILE_NAME ${PROJECT_NAME}-${PROJECT_VERSION}-win64)
set(CPACK_STRIP_FILES ON)
include(CPack)
