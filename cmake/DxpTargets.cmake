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
  add_library(${name} STATIC ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  target_link_libraries(${name} PUBLIC ${ARG_LINKS})
  dxp_warnings(${name})
endfunction()

# Every test process writes its settings into a folder of its own (see the source).
set(DXP_PRIVATE_TEST_HOME ${CMAKE_CURRENT_LIST_DIR}/../platform/testing/PrivateTestHome.cpp)

# dxp_tests(<name> [LINKS <libs...>] [DIR <folder>] [SOURCES <files...>] [ENV <VAR=value...>])
# One test program from every .cpp in tests/ (or DIR, or the SOURCES given), registered with CTest.
function(dxp_tests name)
  cmake_parse_arguments(ARG "" "DIR" "LINKS;ENV;SOURCES" ${ARGN})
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
  add_executable(${name} ${srcs} ${DXP_PRIVATE_TEST_HOME})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    DXP_SOURCE_DIR="${PROJECT_SOURCE_DIR}" DXP_BINARY_DIR="${PROJECT_BINARY_DIR}")
  dxp_warnings(${name})
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 120 LABELS ${name} ENVIRONMENT "QT_QPA_PLATFORM=offscreen;${ARG_ENV}")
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
  target_link_options(${name} PRIVATE -Wl,-z,defs)
  target_link_libraries(${name} PRIVATE ReaderBasis ${ARG_LINKS})
  dxp_warnings(${name})
endfunction()
