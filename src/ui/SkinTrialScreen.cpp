#include "ui/SkinTrialScreen.h"

#include "core/GameManager.h"

namespace lightfoot {

void SkinTrialScreen::Open() {
  UIScreen::Open();
  if (engine::Text* label = rarityText.Get()) label->text = "TRY SKIN";
  Configuration::Skin* trial = gameManager_ ? gameManager_->TrialSkin() : nullptr;
  if (engine::Text* label = skinName.Get()) label->text = trial ? trial->id : "";
}

void SkinTrialScreen::Close() { UIScreen::Close(); }

void SkinTrialScreen::Continue(bool bonus) {
  (void)bonus;
  // No interstitial can be shown without an ad network: the callback's failure comes at once.
  Play();
}

void SkinTrialScreen::Play() {
  if (!gameManager_) return;
  if (Configuration::Skin* trial = gameManager_->TrialSkin()) gameManager_->SetSkin(trial);
  gameManager_->SetState(GameState::None);
  gameManager_->SetState(GameState::Start);
}

}  // namespace lightfoot
