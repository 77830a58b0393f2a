#pragma once

#include <optional>
#include <string_view>

#include "engine/render/Material.h"

namespace lightfoot {

// The named materials content may give by name alone (a location's breakable-wall material):
// "Wall" (brick), "LabWall" (white lab panels), "Concrete", "Metal", "Wood", "Glass", in any
// letter case. A name that is not here is no real material: whoever receives it keeps its own.
class MaterialLibrary {
 public:
  static std::optional<engine::Material> Find(std::string_view name);
  // The material to use: the named one (under the name it was given by) when the library has
  // it, else `own`.
  static engine::Material Resolve(const engine::Material& given, const engine::Material& own);
};

}  // namespace lightfoot
