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
endif()

# Gives every library and program defined so far under `dir` (recursively) the shared
# precompiled header: the test one for targets that link GoogleTest, the library one for the
# others. Called once at the end of the top-level list, so new targets get it without a line of
# their own.
function(lf_reuse_precompiled_headers dir)
  if(NOT LF_PCH)
    return()
  endif()
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    get_target_property(imported ${target} IMPORTED)
    if(imported OR NOT type MATCHES "^(STATIC_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$"
       OR target MATCHES "^lf_(test_)?pch$")
      continue()
    endif()
    get_target_property(links ${target} LINK_LIBRARIES)
    if(NOT links MATCHES "(^|;)lf_warnings(;|$)" OR links MATCHES "PkgConfig::")
      continue()  # not one of ours, or built with macros of its own
    endif()
    target_link_libraries(${target} PRIVATE ${LF_PCH_LIBRARIES})
    if(links MATCHES "GTest::")
      if(NOT TARGET lf_test_pch)
        message(FATAL_ERROR "lf_test_pch is made in tests/CMakeLists.txt")
      endif()
      target_precompile_headers(${target} REUSE_FROM lf_test_pch)
    else()
      target_precompile_headers(${target} REUSE_FROM lf_pch)
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    lf_reuse_precompiled_headers(${subdir})
  endforeach()
endfunction()
