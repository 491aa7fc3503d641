# add_riq_test(NAME SOURCES... LIBS... [QT]): one test program of GoogleTest cases, linked
# only against the layer under test, registered with CTest case by case.
set(RIQ_TEST_DIR ${CMAKE_BINARY_DIR}/tests)

function(add_riq_test name)
  cmake_parse_arguments(ARG "QT" "" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_SOURCES)
    return() # a folder whose tests are still to be written
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    RIQ_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    RIQ_PROGRAM_DIR="${RIQ_PROGRAM_DIR}")
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${RIQ_TEST_DIR})
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${RIQ_TEST_DIR}
    PROPERTIES ENVIRONMENT
      "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=1:abort_on_error=0;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1;LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/testing/lsan.supp")
endfunction()
