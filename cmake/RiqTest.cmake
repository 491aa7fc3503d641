# add_riq_test(NAME SOURCES... LIBS... [QT]): one test program of GoogleTest cases, linked
# only against the layer under test, registered with CTest case by case.
set(RIQ_TEST_DIR ${CMAKE_BINARY_DIR}/tests)

function(add_riq_test name)
  cmake_parse_arguments(ARG "QT" "" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_SOURCES)
    return() # a folder whose tests are still to be written
  endif()
  add_executable(${name} ${ARG_SOURCES})
  if(RIQ_SANITIZE)
    # The code under test keeps its level; the tests' own code, macro-heavy and run once, is
    # compiled as fast as it can be, still under the sanitizers.
    target_compile_options(${name} PRIVATE -O0)
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    RIQ_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    RIQ_PROGRAM_DIR="${RIQ_PROGRAM_DIR}")
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${RIQ_TEST_DIR})
  if(RIQ_SANITIZE)
    # Sanitizer options come compiled in: the environment of discovered tests holds one entry.
    target_sources(${name} PRIVATE ${CMAKE_SOURCE_DIR}/testing/sanitizer/SanitizerDefaults.cpp)
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${RIQ_TEST_DIR}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
