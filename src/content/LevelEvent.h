#pragma once

#include <cstdint>

#include "engine/EnumRange.h"

namespace lightfoot {

// The icon a level shows on the road map.
enum class LevelEvent : std::int32_t {
  None = 0,
  Camera = 1,
  Flamer = 2,
  Poison = 3,
  Skin = 4,
  Gift = 5,
};

}  // namespace lightfoot

template <>
struct engine::EnumRange<lightfoot::LevelEvent> {
  static constexpr auto First = lightfoot::LevelEvent::None;
  static constexpr auto Last = lightfoot::LevelEvent::Gift;
};
