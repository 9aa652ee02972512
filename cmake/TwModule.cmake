# tw_module(<target> [DEPS <targets or libraries>...])
# A static library from every .cpp in the calling folder and its subfolders, except those under a
# subfolder that has a CMakeLists.txt of its own. Headers are included as "engine/core/GameObject.h".
function(tw_module target)
  cmake_parse_arguments(ARG "" "" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB_RECURSE sublists ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  foreach(l ${sublists})
    get_filename_component(sd ${l} DIRECTORY)
    list(FILTER srcs EXCLUDE REGEX "^${sd}/")
  endforeach()
  foreach(e ${ARG_EXCLUDE})
    list(FILTER srcs EXCLUDE REGEX "${e}")
  endforeach()
  if(NOT srcs)
    # A module folder whose sources are still being written: nothing to build yet.
    message(STATUS "${target}: no sources yet, skipped")
    return()
  endif()
  add_library(${target} STATIC ${srcs})
  target_include_directories(${target} PUBLIC ${TW_SOURCE_ROOT}/src ${CMAKE_BINARY_DIR}/generated)
  target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  tw_use_pch(${target} modules)
endfunction()

# tw_test(<target> [DEPS ...]): one GoogleTest executable from every .cpp in the calling folder.
# Tests run with the source tree's assets and a scratch folder of their own.
function(tw_test target)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    message(STATUS "${target}: no test sources yet, skipped")
    return()
  endif()
  add_executable(${target} ${srcs} ${TW_SOURCE_ROOT}/tests/support/ScratchHome.cpp)
  target_include_directories(${target} PRIVATE ${TW_SOURCE_ROOT}/tests ${TW_SOURCE_ROOT}/src)
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main)
  tw_use_pch(${target} tests)
  # The sanitizer stage builds only what `ctest -L unit` runs: this target and its libraries.
  add_dependencies(tw_unit_tests ${target})
  gtest_discover_tests(${target}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "TW_ASSETS_DIR=${TW_ASSETS_DIR}"
               LABELS "unit")
endfunction()
