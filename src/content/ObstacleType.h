/*
 * Numbers the obstacle kinds from 0 to 5 and declares the first and last for the engine's enum
 * handling.
 */
#pragma once

#include <cstdint>

#include "engine/EnumRange.h"

namespace lightfoot {

// The kind of an obstacle template.
enum class ObstacleType : std::int32_t {
  Laser = 0,
  Movable = 1,
  Combined = 2,
  Camera = 3,
  Flamer = 4,
  Destructible = 5,
};

}  // namespace lightfoot

template <>
struct engine::EnumRange<lightfoot::ObstacleType> {
  static constexpr auto First = lightfoot::ObstacleType::Laser;
  // Must follow when a kind is added after Destructible.
  static constexpr auto Last = lightfoot::ObstacleType::Destructible;
};
