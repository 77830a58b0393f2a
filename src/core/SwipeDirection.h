#pragma once

#include <cstdint>

#include "engine/EnumRange.h"

namespace lightfoot {

// The eight swipe directions, plus None. The character's anchor list is indexed by these values,
// so their numbers are part of the content format.
enum class SwipeDirection : std::int32_t {
  None = 0,
  Right = 1,
  Left = 2,
  Up = 3,
  Down = 4,
  UpRight = 5,
  UpLeft = 6,
  DownRight = 7,
  DownLeft = 8,
};

}  // namespace lightfoot

template <>
struct engine::EnumRange<lightfoot::SwipeDirection> {
  static constexpr auto First = lightfoot::SwipeDirection::None;
  static constexpr auto Last = lightfoot::SwipeDirection::DownLeft;
};
