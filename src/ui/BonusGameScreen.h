#pragma once

#include <string>
#include <tuple>

#include "engine/Handle.h"
#include "engine/ui/Button.h"

#include "ui/UIScreen.h"

namespace lightfoot {

// Asks whether to play the bonus game of the keys collected in the location; its buttons talk to
// the live game manager.
class BonusGameScreen final : public ScreenOf<BonusGameScreen> {
 public:
  static constexpr const char* Name = "BonusGameScreen";

  engine::Handle<engine::Button> noThanksButton;  // shown 2 seconds after opening
  auto HandleFields() { return std::tie(noThanksButton); }

  void Open() override;
  void ShowNoThanks();
  // The play button: the bonus cases.
  void Play();
  // The no-thanks button.
  void NoThanks();
};

}  // namespace lightfoot
