#pragma once

#include <cstdint>

#include "engine/EnumRange.h"

namespace lightfoot {

// The kind of a scrolling level piece.
enum class ComponentType : std::int32_t {
  None = 0,
  Lane = 1,
  Scenery = 2,
  SnapTarget = 3,
  Frags = 4,
  Particles = 5,
};

}  // namespace lightfoot

template <>
struct engine::EnumRange<lightfoot::ComponentType> {
  static constexpr auto First = lightfoot::ComponentType::None;
  static constexpr auto Last = lightfoot::ComponentType::Particles;
};
