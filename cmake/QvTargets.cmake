# qv_add_folder(name LINKS ...): the folder's sources (*.cpp) become one static library,
# and its tests/*.cpp one GoogleTest program, each test registered with CTest on its own
# so that tests run apart and in parallel.
function(qv_add_folder name)
  cmake_parse_arguments(ARG "" "" "LINKS;PRIVATE_LINKS;TEST_LINKS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LINKS} PRIVATE ${ARG_PRIVATE_LINKS})

  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(NOT QV_TESTS OR NOT tests)
    return()
  endif()
  add_executable(${name}_tests ${tests})
  target_link_libraries(${name}_tests PRIVATE ${name} ${ARG_TEST_LINKS} qv_test_main GTest::gtest)
  # Where a test finds the fixtures and scripts beside it.
  target_compile_definitions(${name}_tests PRIVATE QV_TEST_DIR="${CMAKE_CURRENT_SOURCE_DIR}/tests/")
  gtest_discover_tests(${name}_tests
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
