# Precompiled headers. Most of the build time went into parsing the same heavy header-only
# libraries (nlohmann/json through engine/Fields.h, fmt, glm) and the standard headers in every
# file. They are compiled once per build into one header that every library and program reuses,
# and once more with GoogleTest for the test programs. GCC uses a precompiled header only where
# the flags match and every macro the header looks at is defined as it was when it was made, so:
# every user links lf_warnings and the header's own libraries (fmt::fmt defines FMT_SHARED), test
# programs link GoogleTest (GTEST_HAS_PTHREAD), and targets that take pkg-config flags (SDL2
# defines _REENTRANT) keep parsing their headers. CMake adds -Winvalid-pch, so a mismatch is a
# warning (an error under -Werror) instead of a silently slower build.
option(LF_PCH "Precompile the common library headers" ON)
# Test programs are unity builds: the helpers and fixtures in the anonymous namespaces of one
# program's files must have distinct names (shared ones live in tests/support/).
option(LF_UNITY_TESTS "Compile each test program's files together, eight to a unit" ON)
# Libraries and programs are unity builds too: their files share the same json, fmt and glm
# templates, instantiated once per unit instead of once per file. lf_game still makes a dozen
# units and lf_engine half as many, enough to keep two cores busy to the end.
option(LF_UNITY_LIBS "Compile each library's and program's files together" ON)
set(LF_UNITY_LIB_BATCH 8 CACHE STRING "Files of a library or program compiled together in one unit")

# lld links a test program (a quarter of a gigabyte with the sanitizers' debug information) in
# a third of the time GNU ld takes, and the build links some thirty programs per preset.
option(LF_LLD "Link with lld when it is installed" ON)
if(LF_LLD)
  include(CheckLinkerFlag)
  check_linker_flag(CXX "-fuse-ld=lld" LF_HAVE_LLD)
  if(LF_HAVE_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()

set(LF_PCH_HEADERS
  <algorithm> <array> <chrono> <cmath> <cstddef> <cstdint> <filesystem> <fstream> <functional>
  <map> <memory> <optional> <string> <string_view> <unordered_map> <utility> <vector>
  <fmt/format.h> <nlohmann/json.hpp>
  <glm/geometric.hpp> <glm/gtc/quaternion.hpp> <glm/mat4x4.hpp> <glm/vec2.hpp> <glm/vec3.hpp>
  <glm/vec4.hpp>)
set(LF_PCH_LIBRARIES fmt::fmt nlohmann_json::nlohmann_json glm::glm)

if(LF_PCH)
  add_library(lf_pch OBJECT ${LF_EMPTY_SOURCE})
  target_link_libraries(lf_pch PRIVATE ${LF_PCH_LIBRARIES} lf_warnings)
  target_precompile_headers(lf_pch PRIVATE ${LF_PCH_HEADERS})
  # The programs with a command line (the game, the tool, the frame report) add CLI11, as heavy
  # as json.
  add_library(lf_cli_pch OBJECT ${LF_EMPTY_SOURCE})
  target_link_libraries(lf_cli_pch PRIVATE ${LF_PCH_LIBRARIES} CLI11::CLI11 lf_warnings)
  target_precompile_headers(lf_cli_pch PRIVATE ${LF_PCH_HEADERS} <CLI/CLI.hpp>)
endif()

# Gives every library and program defined so far under `dir` (recursively) the shared
# precompiled header (the test one for targets that link GoogleTest, the command-line one for
# those that link CLI11, the library one for the others) and makes the test programs unity builds. Called once at the end of the top-level list,
# so new targets get both without a line of their own.
function(lf_share_compile_work dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    get_target_property(imported ${target} IMPORTED)
    if(imported OR NOT type MATCHES "^(STATIC_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$"
       OR target MATCHES "^lf_(test_|cli_)?pch$")
      continue()
    endif()
    get_target_property(links ${target} LINK_LIBRARIES)
    if(NOT links MATCHES "(^|;)lf_warnings(;|$)")
      continue()  # not one of ours
    endif()
    set(test OFF)
    if(links MATCHES "GTest::")
      set(test ON)
    endif()
    if(test AND LF_UNITY_TESTS)
      # The files of a test program share their fixtures' headers: compiled eight to a unit,
      # those headers are parsed once per unit instead of once per file.
      set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
    elseif(NOT test AND LF_UNITY_LIBS)
      set_target_properties(${target} PROPERTIES UNITY_BUILD ON
                                                 UNITY_BUILD_BATCH_SIZE ${LF_UNITY_LIB_BATCH})
      # In a unity unit every .cpp is an included file, and GCC 12 then takes a coroutine's
      # frame (which holds the awaited lambda) for a header type with a field of no linkage.
      # The warning exists for real headers; with the sources merged it only reports frames.
      target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
    endif()
    if(NOT LF_PCH OR links MATCHES "PkgConfig::")
      continue()  # pkg-config flags define macros of their own
    endif()
    target_link_libraries(${target} PRIVATE ${LF_PCH_LIBRARIES})
    if(test)
      if(NOT TARGET lf_test_pch)
        message(FATAL_ERROR "lf_test_pch is made in tests/CMakeLists.txt")
      endif()
      target_precompile_headers(${target} REUSE_FROM lf_test_pch)
    elseif(links MATCHES "CLI11::")
      target_precompile_headers(${target} REUSE_FROM lf_cli_pch)
    else()
      target_precompile_headers(${target} REUSE_FROM lf_pch)
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    lf_share_compile_work(${subdir})
  endforeach()
endfunction()
