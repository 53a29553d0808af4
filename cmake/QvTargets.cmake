# qv_add_folder(target [UNITS unit...] [TESTS test...] [LINKS ...] [PRIVATE_LINKS ...] [TEST_LINKS ...]
#               [TEST_PATHS function value...] [TEST_ENVIRONMENT name=value...])
#
# Makes one static library of the folder's units, and a GoogleTest program of its tests with
# each suite registered with CTest on its own, so that suites run apart and in parallel.
#
# A unit is a base name: <unit>.h and/or <unit>.cpp in the folder. A folder may hold two
# targets, its widget-free tier and the tier that draws: one names its UNITS and TESTS
# (tests/<test>.cpp), the other names neither and takes the folder's other units and tests,
# so it is declared second.
# LINKS names the folders' targets (and packages) the library may use; scripts/check_includes.py
# holds every #include to them. TEST_LINKS adds test support, among it the test main;
# TEST_PATHS, further paths the tests find through platform/testing/build_paths.h
# (qv_add_build_paths); TEST_ENVIRONMENT, variables the tests run with besides the offscreen
# platform.
function(qv_add_folder name)
  cmake_parse_arguments(ARG "" "" "UNITS;TESTS;LINKS;PRIVATE_LINKS;TEST_LINKS;TEST_PATHS;TEST_ENVIRONMENT" ${ARGN})
  get_property(claimedUnits DIRECTORY PROPERTY QV_CLAIMED_UNITS)
  get_property(claimedTests DIRECTORY PROPERTY QV_CLAIMED_TESTS)

  if(ARG_UNITS)
    set(sources "")
    foreach(unit IN LISTS ARG_UNITS)
      if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${unit}.cpp)
        list(APPEND sources ${CMAKE_CURRENT_SOURCE_DIR}/${unit}.cpp)
      elseif(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${unit}.h)
        message(FATAL_ERROR "${name}: unit ${unit} has neither ${unit}.h nor ${unit}.cpp")
      endif()
    endforeach()
    set_property(DIRECTORY APPEND PROPERTY QV_CLAIMED_UNITS ${ARG_UNITS})
  else()
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    foreach(unit IN LISTS claimedUnits)
      list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${unit}.cpp)
    endforeach()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LINKS} PRIVATE ${ARG_PRIVATE_LINKS})

  if(ARG_TESTS)
    set(tests "")
    foreach(test IN LISTS ARG_TESTS)
      list(APPEND tests ${CMAKE_CURRENT_SOURCE_DIR}/tests/${test}.cpp)
    endforeach()
    set_property(DIRECTORY APPEND PROPERTY QV_CLAIMED_TESTS ${ARG_TESTS})
  elseif(NOT ARG_UNITS)
    file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
    foreach(test IN LISTS claimedTests)
      list(REMOVE_ITEM tests ${CMAKE_CURRENT_SOURCE_DIR}/tests/${test}.cpp)
    endforeach()
  endif()
  if(NOT QV_TESTS OR NOT tests)
    return()
  endif()
  add_executable(${name}_tests ${tests})
  qv_unity_batches(${name}_tests)
  target_link_libraries(${name}_tests PRIVATE ${name} ${ARG_TEST_LINKS} GTest::gtest)
  qv_add_build_paths(${name}_tests ${ARG_TEST_PATHS})
  qv_add_test_suites(${name}_tests ENVIRONMENT ${ARG_TEST_ENVIRONMENT})
endfunction()

# qv_add_test_suites(target [ENVIRONMENT name=value...] [PROPERTIES name value...])
#
# Registers each GoogleTest suite of the test program with CTest as one test
# (cmake/QvTestSuites.cmake), run with QT_QPA_PLATFORM=offscreen and the further variables
# and test properties given (sanitized builds add a small AddressSanitizer quarantine to the
# ASAN_OPTIONS given). The suites are listed when the program is linked, beside the
# rest of the build, rather than one program after another when CTest starts.
function(qv_add_test_suites target)
  cmake_parse_arguments(ARG "" "" "ENVIRONMENT;PROPERTIES" ${ARGN})
  set(suites ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -D TEST_EXECUTABLE=$<TARGET_FILE:${target}> -D CTEST_FILE=${suites}
            -P ${CMAKE_SOURCE_DIR}/cmake/QvTestSuites.cmake
    BYPRODUCTS ${suites}
    VERBATIM)
  # Under AddressSanitizer the freed memory it holds back is kept small: its default quarantine
  # of 256 MB makes every allocation of a busy suite land on memory out of the caches.
  set(environment QT_QPA_PLATFORM=offscreen)
  set(asanOptions "")
  foreach(item IN LISTS ARG_ENVIRONMENT)
    if(item MATCHES "^ASAN_OPTIONS=(.*)")
      set(asanOptions "${CMAKE_MATCH_1}")
    else()
      list(APPEND environment "${item}")
    endif()
  endforeach()
  if(QV_SANITIZE)
    if(asanOptions)
      string(PREPEND asanOptions ":")
    endif()
    list(APPEND environment "ASAN_OPTIONS=quarantine_size_mb=16${asanOptions}")
  elseif(asanOptions)
    list(APPEND environment "ASAN_OPTIONS=${asanOptions}")
  endif()
  set(properties " ENVIRONMENT [=[${environment}]=]")
  foreach(item IN LISTS ARG_PROPERTIES)
    string(APPEND properties " [=[${item}]=]")
  endforeach()
  set(include ${CMAKE_CURRENT_BINARY_DIR}/${target}_include.cmake)
  file(WRITE ${include}
    "if(EXISTS [=[${suites}]=])\n"
    "  include([=[${suites}]=])\n"
    "  foreach(suite IN LISTS qv_suites)\n"
    "    set_tests_properties(\"\${suite}\" PROPERTIES${properties})\n"
    "  endforeach()\n"
    "else()\n"
    "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include})
endfunction()

# qv_add_build_paths(target [FUNCTION VALUE]...)
#
# Gives a test program or fuzz target the paths of platform/testing/build_paths.h: testDir(),
# the tests/ folder beside its sources, dataDir(), the build's copy of data/, and each further
# FUNCTION() with its VALUE (generator expressions allowed). They are written into one small
# generated source of the target's own, not into compile definitions: a path on the command
# line would tie every object of the target to this checkout's folder in the compiler cache.
function(qv_add_build_paths target)
  set(pairs testDir "${CMAKE_CURRENT_SOURCE_DIR}/tests/" dataDir "${CMAKE_BINARY_DIR}/data/" ${ARGN})
  set(body "")
  while(pairs)
    list(POP_FRONT pairs function value)
    string(APPEND body "const char* ${function}() { return \"${value}\"; }\n")
  endwhile()
  set(source ${CMAKE_CURRENT_BINARY_DIR}/${target}_build_paths.cpp)
  string(CONCAT content "// Made by CMake: where ${target} finds what it reads.\n"
    "#include \"platform/testing/build_paths.h\"\n\n"
    "namespace plat::testing {\n\n${body}\n}  // namespace plat::testing\n")
  file(GENERATE OUTPUT ${source} CONTENT "${content}")
  target_sources(${target} PRIVATE ${source})
  # Kept out of unity batches, whose objects it would tie to the checkout.
  set_source_files_properties(${source} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

# qv_unity_batches(target)
#
# Compiles a test program's sources in batches of a few files each: they share the large
# headers (GoogleTest, the standard library, ours) and their instances of templates, which
# each file alone would compile again. The files of a batch must compile together: names at
# file level (in unnamed namespaces too) differ from file to file.
function(qv_unity_batches target)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  # Included into the batch's source, the files count as headers to GCC, which then warns of
  # every fixture in an unnamed namespace that a test derives from.
  target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
endfunction()
