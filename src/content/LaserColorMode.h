#pragma once

#include <cstdint>

#include "engine/EnumRange.h"

namespace lightfoot {

// Where laser colours come from: the shared random palette or each obstacle's own colours.
enum class LaserColorMode : std::int32_t {
  Random = 0,
  Color = 1,
};

}  // namespace lightfoot

template <>
struct engine::EnumRange<lightfoot::LaserColorMode> {
  static constexpr auto First = lightfoot::LaserColorMode::Random;
  static constexpr auto Last = lightfoot::LaserColorMode::Color;
};
