#pragma once

#include <string>

#include "ui/UIScreen.h"

namespace lightfoot {

// A screen registered under the screen manager. Its layout is scene content; the operations
// below are what the game calls on it.
class BonusGameScreen final : public ScreenOf<BonusGameScreen> {
 public:
  static constexpr const char* Name = "BonusGameScreen";
};

}  // namespace lightfoot
