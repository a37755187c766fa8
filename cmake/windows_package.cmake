# The Windows program as a ZIP, the way Windows programs without an installer are shipped:
#
#   cmake --workflow --preset windows    # build-windows/thermocheck-<version>-win64.zip
#
# gives thermocheck-<version>-win64.zip, which unpacks into a folder of that name holding
# thermocheck.exe, README.txt, LICENSE.txt, the manual page as text, thermocheck.txt, and the
# Russian guide README.ru.txt (russian_guide.cmake). The texts are UTF-8 with a byte order mark
# and CR LF line ends, which every Windows editor reads.

find_program(THERMOCHECK_GROFF groff REQUIRED)
set(thermocheck_zip_texts ${PROJECT_BINARY_DIR}/zip)
set(thermocheck_text_script ${PROJECT_SOURCE_DIR}/cmake/windows_text.cmake)

# The text NAME of the ZIP, made from SOURCE by the text script; further arguments go to the
# script.
function(thermocheck_zip_text name source)
  set(output ${thermocheck_zip_texts}/${name})
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} ${ARGN} -DINPUT=${source} -DOUTPUT=${output}
            -P ${thermocheck_text_script}
    DEPENDS ${source} ${thermocheck_text_script}
    COMMENT "${name} for the Windows package"
    VERBATIM)
endfunction()
thermocheck_zip_text(README.txt ${thermocheck_zip_readme})
thermocheck_zip_text(LICENSE.txt ${PROJECT_SOURCE_DIR}/LICENSE)
thermocheck_zip_text(thermocheck.txt ${PROJECT_SOURCE_DIR}/doc/thermocheck.1
                     -DGROFF=${THERMOCHECK_GROFF})
set(thermocheck_zip_files ${thermocheck_zip_texts}/README.txt ${thermocheck_zip_texts}/LICENSE.txt
                          ${thermocheck_zip_texts}/thermocheck.txt)
add_custom_target(thermocheck_zip_texts ALL DEPENDS ${thermocheck_zip_files})

# Everything at the top of the folder: the program runs from where it was unpacked.
install(TARGETS thermocheck RUNTIME DESTINATION .)
install(FILES ${thermocheck_zip_files} DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VENDOR "thermocheck maintainers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY ${PROJECT_DESCRIPTION})
set(CPACK_PACKAGE_FILE_NAME ${PROJECT_NAME}-${PROJECT_VERSION}-win64)
# The Release program is stripped as it is linked, and its header carries no time stamp; strip
# would give it the packing time. The ZIP then holds the very program that the tests ran.
if(NOT CMAKE_BUILD_TYPE STREQUAL "Release")
  set(CPACK_STRIP_FILES ON)
endif()
include(${CMAKE_CURRENT_LIST_DIR}/reproducible_packages.cmake)
include(CPack)
