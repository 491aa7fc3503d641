# add_riq_test(NAME SOURCES... LIBS... [QT]): one test program of GoogleTest cases, linked
# only against the layer under test, registered with CTest as one test per program. A process per
# case cost more than the cases themselves under the sanitizers (a Qt program takes a third of a
# second to start); a single case runs with the program's own --gtest_filter.
set(RIQ_TEST_DIR ${CMAKE_BINARY_DIR}/tests)

# The long programs run in GoogleTest shards, so that the runners finish together instead of
# waiting for the longest program; the counts follow the programs' run times.
set(RIQ_TEST_SHARDS fenster_tests=4 airpistol_tests=3 airrifle_tests=2 testing_tests=2)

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
  set(shards 1)
  foreach(eintrag IN LISTS RIQ_TEST_SHARDS)
    if(eintrag MATCHES "^${name}=([0-9]+)$")
      set(shards ${CMAKE_MATCH_1})
    endif()
  endforeach()
  math(EXPR letzter "${shards} - 1")
  foreach(index RANGE ${letzter})
    set(test ${name})
    if(shards GREATER 1)
      set(test ${name}.${index})
    endif()
    add_test(NAME ${test} COMMAND ${name} WORKING_DIRECTORY ${RIQ_TEST_DIR})
    set_tests_properties(${test} PROPERTIES
      # Sharded programs are the long ones: started first, they do not end the run alone.
      COST ${shards}
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${index}")
  endforeach()
endfunction()
