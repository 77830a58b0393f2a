#pragma once

#include "engine/Component.h"

namespace lightfoot {

// A hazard's contact sensor. On contact with the player it reports itself through
// GameManager::OnHitTrigger; the obstacle system decides whether the touch kills.
class Trigger : public engine::ComponentOf<Trigger> {
 public:
  // The kind of a hazard contact and of a death.
  enum class Type { Laser = 0, Flamer = 1, Camera = 2, Poison = 3, Wall = 4, Glass = 5, None = 6 };

  Type type = Type::Laser;
};

}  // namespace lightfoot
