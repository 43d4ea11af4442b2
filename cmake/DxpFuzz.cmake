# Fuzzing with libFuzzer, never part of the test run (scripts/fuzz.sh builds and runs it):
#   cmake -S . -B build/fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DDXP_FUZZ=ON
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

# dxp_fuzz_target(<name> SOURCES <files...> LINKS <libs...> [OUTPUT_NAME <program>])
# One libFuzzer program; its seed corpus is <folder>/fuzz/corpus/<program>/. scripts/fuzz.sh finds
# every target through the line each one leaves in <build>/fuzz-targets/ (name, program, corpus).
function(dxp_fuzz_target name)
  if(NOT DXP_FUZZ)
    return()
  endif()
  cmake_parse_arguments(ARG "" "OUTPUT_NAME" "SOURCES;LINKS" ${ARGN})
  if(NOT ARG_OUTPUT_NAME)
    set(ARG_OUTPUT_NAME ${name})
  endif()
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES OUTPUT_NAME ${ARG_OUTPUT_NAME} AUTOMOC ON)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${ARG_LINKS})
  target_compile_definitions(${name} PRIVATE DXP_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  dxp_warnings(${name})
  add_dependencies(fuzz_targets ${name})
  file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/fuzz-targets/${name}.txt
       CONTENT "${name}\t$<TARGET_FILE:${name}>\t${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus/${ARG_OUTPUT_NAME}\n")
endfunction()
