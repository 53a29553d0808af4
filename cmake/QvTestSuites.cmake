# Run as a script (cmake -D TEST_EXECUTABLE=... -D CTEST_FILE=... -P QvTestSuites.cmake) after
# a test program is linked: lists its GoogleTest suites and writes CTEST_FILE, one CTest test a
# suite, named after it, that runs the suite's tests in one process of the program, and the
# suites' names in qv_suites.
#
# A process of a sanitized program takes some 0.4 s of processor time to start and end
# (registering its globals, the leak check), which one test a process paid thousands of
# times over. The suites' tests run after one another as GoogleTest runs them; each test
# still has its own fixture and folder. `ctest -R <suite>` picks a suite, and
# `--gtest_filter` on the program one test.
cmake_minimum_required(VERSION 3.25)

execute_process(
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ${TEST_EXECUTABLE} --gtest_list_tests
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE errors
  RESULT_VARIABLE result
  TIMEOUT 120)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${TEST_EXECUTABLE} did not list its tests (${result}):\n${listing}${errors}")
endif()

# Type and value parameters follow a "#" and may hold list separators.
string(REPLACE ";" "," listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suites "")
set(suite "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #][^ ]*)\\.")
    set(suite "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^  ([^ ]+)" AND suite AND NOT suite MATCHES "(^|/)DISABLED_"
         AND NOT CMAKE_MATCH_1 MATCHES "^DISABLED_")
    list(APPEND suites "${suite}")
  endif()
endforeach()
list(REMOVE_DUPLICATES suites)

set(content "# Made by QvTestSuites.cmake from the suites of ${TEST_EXECUTABLE}.\n")
foreach(suite IN LISTS suites)
  string(APPEND content "add_test([=[${suite}]=] [=[${TEST_EXECUTABLE}]=] [=[--gtest_filter=${suite}.*]=])\n")
endforeach()
list(JOIN suites "]=] [=[" named)
string(APPEND content "set(qv_suites [=[${named}]=])\n")
file(WRITE "${CTEST_FILE}" "${content}")
