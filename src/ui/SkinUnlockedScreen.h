#pragma once

#include <string>

#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include "content/Configuration.h"
#include "ui/UIScreen.h"

namespace lightfoot {

// Shown when the level complete screen earned a skin: the skin's rarity and name, a claim button
// (by a rewarded advertisement) and a no-thanks button that leads to the next level.
class SkinUnlockedScreen final : public ScreenOf<SkinUnlockedScreen> {
 public:
  static constexpr const char* Name = "SkinUnlockedScreen";

  engine::Handle<engine::Text> rarityText;
  engine::Handle<engine::Text> skinName;
  engine::Handle<engine::Button> claimRewardButton;
  engine::Handle<engine::Button> noThanksButton;
  const Configuration::Skin* rewardSkin = nullptr;  // the skin on show

  void Open() override;
  // The claim button passes true, the no-thanks button false.
  void Continue(bool bonus);
  void ShowNoThanks();

 private:
  engine::Routine NextLevelRoutine();
};

}  // namespace lightfoot
