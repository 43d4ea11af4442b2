# Helpers that keep each folder's CMakeLists.txt to a few lines.
# Sources are gathered by glob so that a new class file pair needs no build edit.

function(dxp_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
  # GCC 12 reports overlapping copies inside std::string's own inlined code at -O2/-O3
  # (string literal + std::string); the warning says nothing about our code there.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
endfunction()

# dxp_no_undefined(<target>)
# A shared library or module whose link fails on a missing symbol (-z defs) instead of its load.
# Left out of the fuzz tree: clang links its sanitizer runtimes into programs only, so every
# instrumented library there has the runtime's symbols undefined until the program loads it.
function(dxp_no_undefined target)
  if(NOT DXP_FUZZ)
    target_link_options(${target} PRIVATE -Wl,-z,defs)
  endif()
endfunction()

# dxp_library(<name> [LINKS <libs...>] [SOURCES <files...>])
# Without SOURCES, takes every .cpp/.h directly in the current folder.
function(dxp_library name)
  cmake_parse_arguments(ARG "" "" "LINKS;SOURCES" ${ARGN})
  if(NOT ARG_SOURCES AND NOT "SOURCES" IN_LIST ARG_KEYWORDS_MISSING_VALUES)
    file(GLOB ARG_SOURCES CONFIGURE_DEPENDS
      ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  endif()
  if(NOT ARG_SOURCES)
    return()  # a folder whose first class has not been written yet
  endif()
  _dxp_unity_sources(${name} ARG_SOURCES ${DXP_UNITY_SIZE} ${ARG_SOURCES})
  add_library(${name} STATIC ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  target_link_libraries(${name} PUBLIC ${ARG_LINKS})
  dxp_warnings(${name})
endfunction()

# Every test process writes its settings into a folder of its own (see the source).
set(DXP_PRIVATE_TEST_HOME ${CMAKE_CURRENT_LIST_DIR}/../platform/testing/PrivateTestHome.cpp)

# dxp_tests(<name> [LINKS <libs...>] [DIR <folder>] [SOURCES <files...>] [ENV <VAR=value...>]
#           [GROUPED [GROUP_SIZE <n>]])
# One test program from every .cpp in tests/ (or DIR, or the SOURCES given), registered with CTest:
# each case a process of its own, or with GROUPED up to GROUP_SIZE (default DXP_TEST_GROUP_SIZE)
# cases of a suite in one process (cmake/DxpTestGroups.cmake), for programs whose cases cost less
# than starting a process does; programs of long cases take small groups, so that a group stays
# well inside its time-out. A grouped program must pass whole in one process, as every test
# program should.
set(DXP_TEST_GROUP_SIZE 25 CACHE STRING "Cases of one suite that a grouped test program runs in one process")
set(DXP_CMAKE_DIR ${CMAKE_CURRENT_LIST_DIR})

function(dxp_tests name)
  cmake_parse_arguments(ARG "GROUPED" "DIR;GROUP_SIZE" "LINKS;ENV;SOURCES" ${ARGN})
  if(NOT ARG_DIR)
    set(ARG_DIR ${CMAKE_CURRENT_SOURCE_DIR}/tests)
  endif()
  if(ARG_SOURCES OR "SOURCES" IN_LIST ARG_KEYWORDS_MISSING_VALUES)
    set(srcs ${ARG_SOURCES})
  else()
    file(GLOB srcs CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp ${ARG_DIR}/*.h)
  endif()
  if(NOT srcs)
    return()
  endif()
  _dxp_unity_sources(${name} srcs ${DXP_TEST_UNITY_SIZE} ${srcs})
  add_executable(${name} ${srcs} ${DXP_PRIVATE_TEST_HOME})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  dxp_test_program(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} GTest::gtest GTest::gmock GTest::gtest_main)
  dxp_test_paths(${name} DXP_SOURCE_DIR=${PROJECT_SOURCE_DIR} DXP_BINARY_DIR=${PROJECT_BINARY_DIR})
  dxp_warnings(${name})
  set(environment "QT_QPA_PLATFORM=offscreen;${ARG_ENV}")
  if(ARG_GROUPED)
    if(NOT ARG_GROUP_SIZE)
      set(ARG_GROUP_SIZE ${DXP_TEST_GROUP_SIZE})
    endif()
    _dxp_test_groups(${name} "${environment}" ${ARG_GROUP_SIZE})
    return()
  endif()
  # The bound of one case: the slowest cases drive the whole program against the simulator for
  # about 25 s of CPU under the sanitizers, and on a loaded machine get a fifth of a core or less.
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 300 LABELS ${name} ENVIRONMENT "${environment}")
endfunction()

# Sources compiled a few at a time in one unit: a source spends most of its compile in the same Qt,
# GoogleTest and kit headers, so eight in one unit cost about a fifth of eight apart, and the two-core
# run of ./test.sh needs that. 0 or 1 compiles each on its own (for a single file's errors).
set(DXP_TEST_UNITY_SIZE 8 CACHE STRING "Test sources compiled together in one unit (0: each on its own)")
set(DXP_UNITY_SIZE 8 CACHE STRING "Library sources compiled together in one unit (0: each on its own)")

# _dxp_unity_sources(<target> <out-var> <size> <sources...>)
# Replaces the .cpp files of the checkout by generated units of <size> that include them by their path
# from the project root ("kit/tests/GwDialogTest.cpp"): like every header, that path reaches the
# compiler cache relative to the checkout, so a unit compiles alike in every clone (an absolute path,
# as CMake's own UNITY_BUILD writes, would miss the cache in any other clone). Headers, generated
# sources, files outside the checkout and files with compile flags of their own stay as they are.
# Two sources in one unit meet where both define the same file-local name (an anonymous namespace,
# a static function or constant, a `using` or a macro): such names are specific to their file, and
# a source whose `using namespace` would make names of the next ambiguous gets the source property
# DXP_OWN_UNIT. Types in an anonymous namespace used by a class of what the compiler takes for an
# included file (a test's fixture, a member's type) are no fault here, hence -Wno-subobject-linkage.
function(_dxp_unity_sources target out size)
  set(kept)
  set(batched)
  foreach(src ${ARGN})
    get_filename_component(abs "${src}" ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${abs})
    get_source_file_property(own ${abs} DXP_OWN_UNIT)
    get_source_file_property(defines ${abs} COMPILE_DEFINITIONS)
    if(size GREATER 1 AND abs MATCHES "[.]cpp$" AND NOT rel MATCHES "^[.][.]/" AND NOT own AND NOT defines)
      list(APPEND batched ${rel})
    else()
      list(APPEND kept ${src})
    endif()
  endforeach()
  list(LENGTH batched count)
  set(index 0)
  set(unit 0)
  while(index LESS count)
    set(content "// Generated by CMake (_dxp_unity_sources in cmake/DxpTargets.cmake): sources of ${target}.\n")
    foreach(i RANGE 1 ${size})
      if(index LESS count)
        list(GET batched ${index} rel)
        string(APPEND content "#include \"${rel}\"\n")
        math(EXPR index "${index} + 1")
      endif()
    endforeach()
    set(file ${CMAKE_CURRENT_BINARY_DIR}/${target}_unit${unit}.cpp)
    file(GENERATE OUTPUT ${file} CONTENT "${content}")
    set_source_files_properties(${file} PROPERTIES GENERATED ON SKIP_AUTOGEN ON)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      set_source_files_properties(${file} PROPERTIES COMPILE_OPTIONS -Wno-subobject-linkage)
    endif()
    list(APPEND kept ${file})
    math(EXPR unit "${unit} + 1")
  endwhile()
  set(${out} ${kept} PARENT_SCOPE)
endfunction()

# The groups of a GROUPED test program, written when it links; until then a placeholder test says
# that the program was not built.
function(_dxp_test_groups name environment size)
  set(groups ${CMAKE_CURRENT_BINARY_DIR}/${name}_groups.cmake)
  set(include ${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake)
  string(REPLACE ";" "|" joined "${environment}")
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -D PROGRAM=$<TARGET_FILE:${name}> -D NAME=${name} -D OUT=${groups}
            -D GROUP_SIZE=${size} -D TIMEOUT=300 -D ENVIRONMENT=${joined}
            -D WORKING_DIRECTORY=${CMAKE_CURRENT_BINARY_DIR} -P ${DXP_CMAKE_DIR}/DxpTestGroups.cmake
    BYPRODUCTS ${groups}
    VERBATIM)
  file(WRITE ${include}
    "if(EXISTS [=[${groups}]=])\n"
    "  include([=[${groups}]=])\n"
    "else()\n"
    "  add_test([=[${name}_NOT_BUILT]=] [=[${name}_NOT_BUILT]=])\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include})
endfunction()

# dxp_test_program(<target>)
# A program that only tests run: left out of the default target where DXP_TEST_PROGRAMS_IN_ALL is OFF.
function(dxp_test_program target)
  if(NOT DXP_TEST_PROGRAMS_IN_ALL)
    set_target_properties(${target} PROPERTIES EXCLUDE_FROM_ALL ON)
  endif()
endfunction()

# dxp_test_paths(<target> <NAME=value...>)
# The paths a test or bench program finds its checkout, build folder and programs by (TestPaths.h
# names them; values may be generator expressions). They go into one generated source per target and
# never onto the compiler's command line: the test sources then compile alike in every checkout, and a
# fresh clone's build takes their objects from the compiler cache.
function(dxp_test_paths target)
  get_target_property(pairs ${target} DXP_TEST_PATHS)
  if(NOT pairs)
    # The source is written once the folder's CMakeLists.txt is done, with every pair it added.
    cmake_language(EVAL CODE "cmake_language(DEFER CALL _dxp_write_test_paths [[${target}]])")
  endif()
  set_property(TARGET ${target} APPEND PROPERTY DXP_TEST_PATHS ${ARGN})
endfunction()

# DXPSIM_PROGRAM -> kDxpsimProgram, the constant's name in namespace testpaths.
function(_dxp_test_path_constant macro out)
  string(TOLOWER "${macro}" lower)
  string(REPLACE "_" ";" parts "${lower}")
  set(name k)
  foreach(part ${parts})
    string(SUBSTRING "${part}" 0 1 first)
    string(SUBSTRING "${part}" 1 -1 rest)
    string(TOUPPER "${first}" first)
    string(APPEND name "${first}${rest}")
  endforeach()
  set(${out} ${name} PARENT_SCOPE)
endfunction()

function(_dxp_write_test_paths target)
  get_target_property(pairs ${target} DXP_TEST_PATHS)
  set(content "// Generated by CMake (dxp_test_paths in cmake/DxpTargets.cmake) for ${target}.\n")
  string(APPEND content "#include \"platform/testing/TestPaths.h\"\n\n")
  foreach(pair ${pairs})
    string(FIND "${pair}" "=" split)
    string(SUBSTRING "${pair}" 0 ${split} macro)
    math(EXPR split "${split} + 1")
    string(SUBSTRING "${pair}" ${split} -1 value)
    _dxp_test_path_constant(${macro} constant)
    string(APPEND content "const char* const testpaths::${constant} = \"${value}\";\n")
  endforeach()
  set(file ${CMAKE_CURRENT_BINARY_DIR}/${target}_paths.cpp)
  file(GENERATE OUTPUT ${file} CONTENT "${content}")
  set_source_files_properties(${file} PROPERTIES GENERATED ON SKIP_AUTOGEN ON)
  target_sources(${target} PRIVATE ${file})
endfunction()

# dxp_plugin(<name> SOURCES <files...> [LINKS <libs...>] [OUTPUT_DIRECTORY <dir>])
# A device-family plug-in: a module on ReaderBasis that the loader finds by its file (see
# readerbasis/README.md). -fno-gnu-unique, or dlclose keeps the library loaded and its creators
# never unregister; -z defs, so a missing symbol fails the link instead of the load; its own folder
# on the run path, where the plug-ins' own shared helpers may lie.
function(dxp_plugin name)
  cmake_parse_arguments(ARG "" "OUTPUT_DIRECTORY" "SOURCES;LINKS" ${ARGN})
  add_library(${name} MODULE ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES PREFIX "" AUTOMOC ON AUTORCC ON
    BUILD_RPATH "\$ORIGIN" INSTALL_RPATH "\$ORIGIN")
  if(ARG_OUTPUT_DIRECTORY)
    set_target_properties(${name} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${ARG_OUTPUT_DIRECTORY})
  endif()
  target_compile_options(${name} PRIVATE -fno-gnu-unique)
  dxp_no_undefined(${name})
  target_link_libraries(${name} PRIVATE ReaderBasis ${ARG_LINKS})
  dxp_warnings(${name})
endfunction()
