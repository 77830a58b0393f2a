#pragma once

#include <glm/vec2.hpp>

#include "content/SwipeDirection.h"

namespace lightfoot {

// The screen direction of a swipe as a unit vector, x to the right and y up (zero for None).
inline glm::vec2 SwipeVector(SwipeDirection direction) {
  constexpr float d = 0.7071f;
  switch (direction) {
    case SwipeDirection::Right:
      return {1.f, 0.f};
    case SwipeDirection::Left:
      return {-1.f, 0.f};
    case SwipeDirection::Up:
      return {0.f, 1.f};
    case SwipeDirection::Down:
      return {0.f, -1.f};
    case SwipeDirection::UpRight:
      return {d, d};
    case SwipeDirection::UpLeft:
      return {-d, d};
    case SwipeDirection::DownRight:
      return {d, -d};
    case SwipeDirection::DownLeft:
      return {-d, -d};
    case SwipeDirection::None:
      break;
  }
  return {0.f, 0.f};
}

}  // namespace lightfoot
