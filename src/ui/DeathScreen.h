#pragma once

#include <string>

#include "ui/UIScreen.h"

namespace lightfoot {

// A screen registered under the screen manager. Its layout is scene content; the operations
// below are what the game calls on it.
class DeathScreen final : public ScreenOf<DeathScreen> {
 public:
  static constexpr const char* Name = "DeathScreen";
};

}  // namespace lightfoot
