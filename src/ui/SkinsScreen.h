#pragma once

#include <string>

#include "ui/UIScreen.h"

namespace lightfoot {

// The skins collection. The list itself comes with the skins shop; for now the screen only leads
// back to the menu.
class SkinsScreen final : public ScreenOf<SkinsScreen> {
 public:
  static constexpr const char* Name = "SkinsScreen";

  // The back button.
  void Back() const;
  // True while a skin is being unlocked (the screen must not close then).
  bool IsUnlocking = false;
};

}  // namespace lightfoot
