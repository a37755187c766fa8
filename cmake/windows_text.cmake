# Writes a text file for Windows readers: UTF-8 with a byte order mark and CR LF line ends, which
# Notepad shows right on every Windows version (without the mark, older ones take the text for
# the ANSI code page). With GROFF set, INPUT is a manual page and the text is its rendering for
# a terminal, without bold, underline or hyphenation; otherwise INPUT is copied.
#
#   cmake -DINPUT=README.md -DOUTPUT=README.txt -P windows_text.cmake
#   cmake -DGROFF=/usr/bin/groff -DINPUT=doc/thermocheck.1 -DOUTPUT=thermocheck.txt -P ...

if(GROFF)
  execute_process(
    COMMAND ${GROFF} -k -man -rHY=0 -Tutf8 -P-cbou -ww ${INPUT}
    OUTPUT_VARIABLE text
    ERROR_VARIABLE errors
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0 OR NOT errors STREQUAL "")
    message(FATAL_ERROR "groff could not render ${INPUT} (${result}): ${errors}")
  endif()
else()
  file(READ ${INPUT} text)
  # The comments that mark a document's examples for its tests are not for Notepad's readers.
  string(REGEX REPLACE "<!-- example:[^\n]*-->\n" "" text "${text}")
endif()
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
string(ASCII 239 187 191 byte_order_mark)
file(WRITE ${OUTPUT} "${byte_order_mark}${text}")
