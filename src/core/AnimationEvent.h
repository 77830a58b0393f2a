#pragma once

#include <string>

namespace lightfoot {

// A one-frame request to the player's animation ("Death", "Idle", ...). Removed after the last
// run-system of each frame, so it lives for exactly one pass of the systems after its creation.
struct AnimationEvent {
  std::string animation;
  float speed = 1.f;
};

}  // namespace lightfoot
