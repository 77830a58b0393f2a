#pragma once

#include <string>
#include <tuple>

#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "engine/animation/ParticleEffect.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"

#include "ui/SkinRenderer.h"
#include "ui/UIScreen.h"

namespace lightfoot {

// Offers a locked skin to wear for one level, for the price of an interstitial advertisement:
// the claim button shows the advertisement (without its pause) and puts the skin on; no thanks
// goes on to the start screen without it.
class SkinTrialScreen final : public ScreenOf<SkinTrialScreen> {
 public:
  static constexpr const char* Name = "SkinTrialScreen";
  static constexpr const char* Placement = "Interstitial_lvl";

  engine::Handle<engine::Text> rarityText;  // "TRY SKIN"
  engine::Handle<engine::Text> skinName;
  engine::Handle<engine::Button> claimSkinButton;
  engine::Handle<engine::Button> noThanksButton;
  engine::Handle<engine::ParticleEffect> victoryVFX;
  engine::Handle<engine::RawImage> unlockedSkinHolder;  // shows the model's studio
  engine::Handle<engine::SceneObject> currentSkinObject;

  void Open() override;
  void Close() override;
  // The claim button (`bonus` is not used).
  void Continue(bool bonus);
  // Puts the trial skin on and restarts the menu flow.
  void Play();
  // The no-thanks button: the start screen, without the trial skin.
  void Decline();

  void OnDisable() override;
  auto HandleFields() {
    return std::tie(rarityText, skinName, claimSkinButton, noThanksButton, victoryVFX,
                    unlockedSkinHolder, currentSkinObject);
  }

 private:
  void DestroyModel();

  engine::Handle<SkinRenderer> studio_;
  bool continued_ = false;  // the claim was pressed since the screen opened
};

}  // namespace lightfoot
