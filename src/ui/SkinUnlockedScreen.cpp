#include "ui/SkinUnlockedScreen.h"

#include <algorithm>

#include "engine/SceneObject.h"

#include "core/GameManager.h"
#include "save/GameData.h"
#include "services/Advertisement.h"
#include "ui/LevelCompleteScreen.h"
#include "ui/UIManager.h"

namespace lightfoot {

namespace {
constexpr const char* NextLevelRoutineName = "NextLevel";
constexpr const char* RewardPlacement = "Reward_Skin";
constexpr const char* RarityNames[] = {"USUAL", "RARE", "EPIC", "LEGEND", "EVENT"};
}  // namespace

void SkinUnlockedScreen::Open() {
  UIScreen::Open();
  // The game manager only flags that a skin was earned; the level complete screen knows which.
  const UIManager* screens = UIManager::Instance();
  const LevelCompleteScreen* complete =
      screens ? screens->GetScreen<LevelCompleteScreen>() : nullptr;
  rewardSkin = complete ? complete->earnedSkin : nullptr;
  if (gameManager_) gameManager_->UnlockSkin = false;
  if (rewardSkin && gameData_) gameData_->ExploreSkin(rewardSkin->id);
  if (engine::Text* label = rarityText.Get()) {
    const auto rarity = rewardSkin ? static_cast<size_t>(rewardSkin->rarity) : 0u;
    label->text =
        std::string(rarity < std::size(RarityNames) ? RarityNames[rarity] : "NEW") + " SKIN";
  }
  if (engine::Text* label = skinName.Get()) label->text = rewardSkin ? rewardSkin->id : "";
  // Claiming needs a rewarded advertisement, which the desktop build has none of yet.
  if (engine::Button* button = claimRewardButton.Get()) {
    button->interactable = Advertisement::IsReady(RewardPlacement);
    button->GetObject().SetActive(button->interactable);
  }
  if (engine::Button* button = noThanksButton.Get()) button->GetObject().SetActive(false);
  CancelInvoke("ShowNoThanks");
  Invoke("ShowNoThanks", 2.f, [this] { ShowNoThanks(); });
}

void SkinUnlockedScreen::ShowNoThanks() {
  if (engine::Button* button = noThanksButton.Get()) {
    button->GetObject().SetActive(true);
    button->interactable = true;
  }
}

void SkinUnlockedScreen::Continue(bool bonus) {
  (void)bonus;  // without an ad network a claim ends as a declined one: the skin stays explored
  if (engine::Button* button = noThanksButton.Get()) button->interactable = false;
  StopRoutine(NextLevelRoutineName);
  StartRoutine(NextLevelRoutine(), NextLevelRoutineName);
}

engine::Routine SkinUnlockedScreen::NextLevelRoutine() {
  if (engine::Button* button = claimRewardButton.Get()) button->interactable = false;
  co_await engine::WaitForSeconds{1.f};
  if (gameManager_) gameManager_->NextLevel();
}

}  // namespace lightfoot
