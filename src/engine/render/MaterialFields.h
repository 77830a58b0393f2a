#pragma once

#include "engine/Fields.h"
#include "engine/render/Material.h"

namespace engine {

// Materials are plain records of the render layer, written inline as objects
// ({"name": ..., "kind": "Transparent", "color": "#FF3BD459", "emission": ...}), in any
// component's field table.
template <>
struct FieldCodec<Material> {
  static bool Read(const Json& json, Material& value, ReadContext& context);
  static Json Write(const Material& value);
};

}  // namespace engine
