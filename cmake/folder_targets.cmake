# The test programs each folder builds beside its library.

# The unit tests of one folder: GoogleTest cases against `library`, each case a CTest test.
function(thermocheck_unit_tests name library)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE ${library} GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
endfunction()

# A libFuzzer target, `name`.cpp, against `library`; the fuzzer brings its own main.
function(thermocheck_fuzzer name library)
  add_executable(${name} ${name}.cpp)
  target_link_libraries(${name} PRIVATE ${library})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
endfunction()
