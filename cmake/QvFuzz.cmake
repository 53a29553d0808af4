# qv_add_fuzz(name... [LINKS ...])
#
# The fuzz targets of the folder: fuzz/<name>_fuzz.cpp, a libFuzzer entry point
# (LLVMFuzzerTestOneInput), with its seeds in fuzz/<name>/corpus/ and the inputs the fuzzer
# found in fuzz/<name>/findings/. LINKS names the libraries the targets drive.
#
# The fuzz build (QV_FUZZ, clang; scripts/fuzz.sh) makes each libFuzzer program
# fuzzers/<name>_fuzz. The test build makes <name>_fuzz_replay, the target with the plain
# driver that runs it on every file of both folders, and registers it as the test fuzz.<name>.
function(qv_add_fuzz)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  foreach(name IN LISTS ARG_UNPARSED_ARGUMENTS)
    set(source ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/${name}_fuzz.cpp)
    set(inputs ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/${name})
    if(QV_FUZZ)
      add_executable(${name}_fuzz ${source})
      target_link_libraries(${name}_fuzz PRIVATE ${ARG_LINKS})
      target_link_options(${name}_fuzz PRIVATE -fsanitize=fuzzer)
      set_target_properties(${name}_fuzz PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzzers)
      qv_add_build_paths(${name}_fuzz)
    elseif(QV_TESTS)
      add_executable(${name}_fuzz_replay ${source})
      target_link_libraries(${name}_fuzz_replay PRIVATE ${ARG_LINKS} qv_fuzz_replay)
      qv_add_build_paths(${name}_fuzz_replay)
      add_test(NAME fuzz.${name} COMMAND ${name}_fuzz_replay ${inputs}/corpus ${inputs}/findings)
      # The memory scripts/fuzz.sh allows; the driver holds each input to its time.
      set_tests_properties(fuzz.${name} PROPERTIES ENVIRONMENT
        "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=hard_rss_limit_mb=2048:max_allocation_size_mb=2048")
    endif()
  endforeach()
endfunction()
