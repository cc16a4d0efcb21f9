# libFuzzer targets (the `fuzz` preset: clang, with every source built -fsanitize=fuzzer-no-link).
set(TESSARO_FUZZ_SECONDS 30 CACHE STRING "How long each fuzzer runs under CTest")

# tessaro_add_fuzzer(NAME SOURCES... [LIBRARIES libs...])
# Two tests: NAME.regressions replays the kept inputs in corpus/NAME (crashes found earlier
# among them), NAME.run fuzzes for TESSARO_FUZZ_SECONDS starting from them.
function(tessaro_add_fuzzer name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;LIBRARIES")
  add_executable(${name} ${arg_SOURCES} ${arg_UNPARSED_ARGUMENTS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${arg_LIBRARIES})
  set(kept ${CMAKE_CURRENT_SOURCE_DIR}/corpus/${name})
  set(grown ${CMAKE_CURRENT_BINARY_DIR}/corpus/${name})
  file(MAKE_DIRECTORY ${grown})
  add_test(NAME ${name}.regressions COMMAND ${name} -runs=0 ${kept})
  add_test(NAME ${name}.run COMMAND ${name} -max_total_time=${TESSARO_FUZZ_SECONDS} -timeout=10
                                            -rss_limit_mb=2048 ${grown} ${kept})
  set_tests_properties(${name}.regressions ${name}.run PROPERTIES LABELS fuzz)
endfunction()
