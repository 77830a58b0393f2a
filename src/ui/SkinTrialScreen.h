#pragma once

#include <string>

#include "engine/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include "ui/UIScreen.h"

namespace lightfoot {

// Offers a locked skin to try for one level: the claim button puts it on, no thanks goes on to
// the start screen without it.
class SkinTrialScreen final : public ScreenOf<SkinTrialScreen> {
 public:
  static constexpr const char* Name = "SkinTrialScreen";

  engine::Handle<engine::Text> rarityText;  // "TRY SKIN"
  engine::Handle<engine::Text> skinName;
  engine::Handle<engine::Button> claimSkinButton;
  engine::Handle<engine::Button> noThanksButton;

  void Open() override;
  void Close() override;
  // The claim button (`bonus` is not used).
  void Continue(bool bonus);
  // Puts the trial skin on and restarts the menu flow.
  void Play();
};

}  // namespace lightfoot
