# Fuzzing with libFuzzer, never part of the test run (scripts/fuzz.sh builds and runs it):
#   cmake -S . -B build/fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DDXP_FUZZ=ON
#
# Outside the fuzz tree each target is still built, as <name>_replay: its entry point with the small
# main of platform/fuzz/FuzzReplay.cpp, which feeds it its seed corpus once. CTest runs that in the
# sanitizer tree, so a target that no longer compiles or whose seeds crash fails ./test.sh.
#
# With DXP_FUZZ=ON every object of the tree is compiled with the fuzzer's coverage counters and the
# address and undefined-behaviour checks, so a target sees the branches of every library it reaches,
# not only those of its harness. A fuzz target (dxp_fuzz_target) adds the fuzzer's main at link time.

option(DXP_FUZZ "Build the libFuzzer targets (clang only); instruments the whole tree" OFF)

if(DXP_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "DXP_FUZZ needs clang: -DCMAKE_CXX_COMPILER=clang++")
  endif()
  if(DXP_SANITIZE)
    message(FATAL_ERROR "DXP_FUZZ brings its own sanitizers; leave DXP_SANITIZE off")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
  add_custom_target(fuzz_targets)
  file(REMOVE_RECURSE ${PROJECT_BINARY_DIR}/fuzz-targets)
endif()

# dxp_fuzz_target(<name> SOURCES <files...> LINKS <libs...> [OUTPUT_NAME <program>] [MAX_LEN <bytes>])
# One libFuzzer program; its seed corpus is <folder>/fuzz/corpus/<program>/. scripts/fuzz.sh finds
# every target through the line each one leaves in <build>/fuzz-targets/ (name, program, corpus,
# longest input). Without MAX_LEN the fuzzer takes its longest seed as the bound; MAX_LEN bounds the
# inputs of a reader whose work grows with them where shorter inputs reach the same branches.
function(dxp_fuzz_target name)
  cmake_parse_arguments(ARG "" "OUTPUT_NAME;MAX_LEN" "SOURCES;LINKS" ${ARGN})
  if(NOT ARG_OUTPUT_NAME)
    set(ARG_OUTPUT_NAME ${name})
  endif()
  set(corpus ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus/${ARG_OUTPUT_NAME})
  if(NOT DXP_FUZZ)
    _dxp_fuzz_replay(${name}_replay ${corpus} ${ARG_SOURCES} LINKS ${ARG_LINKS})
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES OUTPUT_NAME ${ARG_OUTPUT_NAME} AUTOMOC ON)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${ARG_LINKS})
  target_compile_definitions(${name} PRIVATE DXP_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  dxp_warnings(${name})
  add_dependencies(fuzz_targets ${name})
  file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/fuzz-targets/${name}.txt
       CONTENT "${name}\t$<TARGET_FILE:${name}>\t${corpus}\t${ARG_MAX_LEN}\n")
endfunction()

# The replay program of a fuzz target and its test: every seed once, in the test tree's sanitizers.
function(_dxp_fuzz_replay program corpus)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  if(NOT TARGET dxp_fuzz_replay_main)
    # One main for every replay program, compiled once.
    add_library(dxp_fuzz_replay_main STATIC ${PROJECT_SOURCE_DIR}/platform/fuzz/FuzzReplay.cpp)
    dxp_test_program(dxp_fuzz_replay_main)
    dxp_warnings(dxp_fuzz_replay_main)
  endif()
  add_executable(${program} ${ARG_UNPARSED_ARGUMENTS})
  dxp_test_program(${program})
  target_link_libraries(${program} PRIVATE dxp_fuzz_replay_main ${ARG_LINKS})
  target_compile_definitions(${program} PRIVATE DXP_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  dxp_warnings(${program})
  add_test(NAME ${program} COMMAND ${program} ${corpus})
  set_tests_properties(${program} PROPERTIES TIMEOUT 300 LABELS fuzz_replay
                       ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
