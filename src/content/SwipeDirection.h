#pragma once

#include <cstdint>
#include <string_view>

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

// The direction's name as the log lines write it ("UpRight").
constexpr std::string_view SwipeDirectionName(SwipeDirection direction) {
  switch (direction) {
    case SwipeDirection::None:
      return "None";
    case SwipeDirection::Right:
      return "Right";
    case SwipeDirection::Left:
      return "Left";
    case SwipeDirection::Up:
      return "Up";
    case SwipeDirection::Down:
      return "Down";
    case SwipeDirection::UpRight:
      return "UpRight";
    case SwipeDirection::UpLeft:
      return "UpLeft";
    case SwipeDirection::DownRight:
      return "DownRight";
    case SwipeDirection::DownLeft:
      return "DownLeft";
  }
  return "None";
}

}  // namespace lightfoot

template <>
struct engine::EnumRange<lightfoot::SwipeDirection> {
  static constexpr auto First = lightfoot::SwipeDirection::None;
  static constexpr auto Last = lightfoot::SwipeDirection::DownLeft;
};
