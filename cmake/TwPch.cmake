# Precompiled headers: the standard library, fmt and nlohmann/json are parsed once per build
# instead of once per source file (they are most of what every file includes). Two small host
# libraries compile them, one for the game's modules and one with GoogleTest for the test programs;
# every module and test program reuses its host's header, so both must be compiled with the same
# flags and macros as the targets that reuse them (they link the same interface libraries).
# The project's own headers stay out: they change often, and a file that forgets one of them must
# still fail to compile.
# ccache caches these builds too (see TwCcache.cmake for the settings it needs).
# Off by default for GCC's optimised builds: GCC 12 forgets that code from a precompiled header
# came from a system header and warns about the standard library's inlined code (a false
# -Warray-bounds in std::string), and there the header saves only 5-10% of a file's time.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
  set(tw_pch_default OFF)
else()
  set(tw_pch_default ON)
endif()
option(TW_PCH "Precompile the heavy standard and third-party headers" ${tw_pch_default})

set(TW_PCH_HEADERS
  <algorithm> <array> <chrono> <cmath> <cstdint> <cstring> <filesystem> <functional> <map> <memory>
  <mutex> <optional> <string> <string_view> <unordered_map> <utility> <vector>
  <fmt/format.h> <nlohmann/json.hpp>)

# tw_pch_hosts(): defines the two hosts; call once, after fmt, nlohmann_json and GTest are found.
function(tw_pch_hosts)
  if(NOT TW_PCH)
    return()
  endif()
  set(host_src ${CMAKE_BINARY_DIR}/generated/tw_pch_host.cpp)
  if(NOT EXISTS ${host_src})
    file(WRITE ${host_src} "// Compiled only to build the shared precompiled headers.\n")
  endif()
  add_library(tw_pch_modules STATIC ${host_src})
  target_link_libraries(tw_pch_modules PRIVATE fmt::fmt nlohmann_json::nlohmann_json Threads::Threads)
  target_precompile_headers(tw_pch_modules PRIVATE ${TW_PCH_HEADERS})

  add_library(tw_pch_tests STATIC ${host_src})
  target_link_libraries(tw_pch_tests PRIVATE fmt::fmt nlohmann_json::nlohmann_json Threads::Threads
                                             GTest::gtest)
  target_precompile_headers(tw_pch_tests PRIVATE ${TW_PCH_HEADERS} <gtest/gtest.h>)
endfunction()

# tw_use_pch(<target> modules|tests): <target> reuses that host's precompiled header. Its files
# then see fmt and nlohmann/json, so it compiles as their user (fmt's macros must match the host's,
# or GCC skips the header with a warning and clang stops).
function(tw_use_pch target kind)
  if(TW_PCH)
    target_precompile_headers(${target} REUSE_FROM tw_pch_${kind})
    target_link_libraries(${target} PRIVATE fmt::fmt nlohmann_json::nlohmann_json)
  endif()
endfunction()
