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

# The test that `program`, its own objects and every library of ours it links, refers to no
# heap function and nothing that throws (.ci/heap_and_throw_check.sh).
function(thermocheck_heap_and_throw_test program)
  set(files "$<TARGET_OBJECTS:${program}>")
  set(pending ${program})
  set(seen "")
  while(pending)
    list(POP_FRONT pending target)
    get_target_property(libraries ${target} LINK_LIBRARIES)
    foreach(library IN LISTS libraries)
      if(TARGET ${library} AND NOT library IN_LIST seen)
        list(APPEND seen ${library})
        get_target_property(type ${library} TYPE)
        if(type STREQUAL "STATIC_LIBRARY")
          list(APPEND files "$<TARGET_FILE:${library}>")
          list(APPEND pending ${library})
        endif()
      endif()
    endforeach()
  endwhile()
  add_test(NAME ${program}_allocates_and_throws_nothing
    COMMAND bash ${PROJECT_SOURCE_DIR}/.ci/heap_and_throw_check.sh ${CMAKE_NM} ${CMAKE_OBJDUMP}
      ${files})
  # The same check, given objects of this build's compiler with a fault planted in each, must
  # refuse every one of them.
  separate_arguments(flags NATIVE_COMMAND "${CMAKE_CXX_FLAGS}")
  add_test(NAME heap_and_throw_check_refuses_planted_faults
    COMMAND bash ${PROJECT_SOURCE_DIR}/.ci/heap_and_throw_check_test.sh ${CMAKE_CXX_COMPILER}
      ${CMAKE_NM} ${CMAKE_OBJDUMP} ${flags})
endfunction()
