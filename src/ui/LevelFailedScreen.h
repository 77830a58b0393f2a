#pragma once

#include <string>
#include <tuple>

#include "engine/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include "ui/UIScreen.h"

namespace lightfoot {

// Shown after the death sequence: why the level failed, a restart button and a skip button that
// leads back to the start screen (through an interstitial when one is ready).
class LevelFailedScreen final : public ScreenOf<LevelFailedScreen> {
 public:
  static constexpr const char* Name = "LevelFailedScreen";

  engine::Handle<engine::Button> restartButton;
  engine::Handle<engine::Text> failedMessageText;  // shows `failedMessage`
  bool isSkipLevel = false;                        // a skip is under way
  auto HandleFields() { return std::tie(restartButton, failedMessageText); }

  // Why the level failed, when it was not a hazard ("Clue not collected!").
  void FailedMessage(const std::string& text);

  void Open() override;
  // The restart button: the same level again.
  void Restart();
  // The skip button; a second press while the first is on its way is ignored.
  void Skip();
  void SkipLevel();
  void OnRewarded();
  void OnRewardedFailed();

  std::string failedMessage;
};

}  // namespace lightfoot
