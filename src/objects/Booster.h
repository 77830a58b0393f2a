#pragma once

#include "engine/Component.h"

namespace lightfoot {

// A booster pickup on an obstacle: on contact with the player it reports itself through
// GameManager::OnBooster, and the game manager applies its effect.
class Booster : public engine::ComponentOf<Booster> {
 public:
  enum class Type {
    ExtraTime = 0,
    ExtraMoney = 1,
    SpeedUp = 2,
    SlowDown = 3,
    Shield = 4,
    Poison = 5
  };

  Type type = Type::ExtraTime;
};

}  // namespace lightfoot
