# The tests' own record of what the program must do, read by the unit tests of checker/ and by
# the end-to-end tests alike: the printed answer book, and the golden transcripts with their
# notation.

add_library(answer_book_transcription STATIC ${CMAKE_CURRENT_LIST_DIR}/answer_book.cpp)
target_include_directories(answer_book_transcription PUBLIC ${PROJECT_SOURCE_DIR})
target_compile_definitions(answer_book_transcription PRIVATE
  THERMOCHECK_ANSWER_BOOK_FILE="${CMAKE_CURRENT_LIST_DIR}/data/answer_book.txt")
target_link_libraries(answer_book_transcription PUBLIC thermocheck_options)

# The golden transcripts speak of process ends in POSIX terms; the Windows build holds its
# program to them through the host drivers (windows_program_tests.cmake).
if(NOT WIN32)
  add_library(golden_transcripts STATIC
    ${CMAKE_CURRENT_LIST_DIR}/byte_expectations.cpp
    ${CMAKE_CURRENT_LIST_DIR}/cp866_text.cpp
    ${CMAKE_CURRENT_LIST_DIR}/golden_transcript.cpp
    ${CMAKE_CURRENT_LIST_DIR}/process_end.cpp
    ${CMAKE_CURRENT_LIST_DIR}/transcript_notation.cpp
  )
  target_include_directories(golden_transcripts PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_definitions(golden_transcripts PRIVATE
    THERMOCHECK_GOLDEN_DIR="${CMAKE_CURRENT_LIST_DIR}/golden"
    # The golden files write the access code as {reveal code}, so they hold for any build
    # setting.
    THERMOCHECK_REVEAL_CODE_TEXT="${THERMOCHECK_REVEAL_CODE}"
    THERMOCHECK_VERSION_TEXT="${PROJECT_VERSION}")
  target_link_libraries(golden_transcripts PUBLIC thermocheck_options GTest::gtest)
  # The tests that run every golden file of a kind list the folder when their cases are
  # discovered, after each link: a golden file added or removed links them again.
  file(GLOB golden_files CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/golden/*)
  set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/golden_transcript.cpp PROPERTIES
    OBJECT_DEPENDS "${golden_files}")
endif()
