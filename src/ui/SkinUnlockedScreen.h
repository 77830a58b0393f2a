#pragma once

#include <array>
#include <string>
#include <tuple>

#include "engine/Color.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/SceneObject.h"
#include "engine/animation/ParticleEffect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"

#include "content/Configuration.h"
#include "services/RewardedAdSubscription.h"
#include "ui/SkinRenderer.h"
#include "ui/UIScreen.h"

namespace lightfoot {

// Shown when the level complete screen earned a skin: the skin's model in a header coloured by
// its rarity, a claim button (by a rewarded advertisement) that unlocks it, and a no-thanks
// button, two seconds later, that leaves it locked; the next level follows either way.
class SkinUnlockedScreen final : public ScreenOf<SkinUnlockedScreen> {
 public:
  static constexpr const char* Name = "SkinUnlockedScreen";
  static constexpr const char* RewardPlacement = "Reward_Skin";

  engine::Handle<engine::Button> claimRewardButton;
  engine::Handle<engine::Button> noThanksButton;
  engine::Handle<engine::Image> rarityHeader;
  engine::Handle<engine::Text> rarityText;
  engine::Handle<engine::Text> skinName;
  std::array<engine::Color, 5> rarityHeaderColors{
      engine::Color{0.3f, 0.62f, 0.95f, 1.f}, engine::Color{0.62f, 0.35f, 0.95f, 1.f},
      engine::Color{0.95f, 0.55f, 0.15f, 1.f}, engine::Color{0.95f, 0.8f, 0.2f, 1.f},
      engine::Color{0.9f, 0.25f, 0.45f, 1.f}};
  engine::Handle<engine::ParticleEffect> VictoryParticle;
  engine::Handle<engine::RawImage> unlockedSkinHolder;  // shows the model's studio
  engine::Handle<engine::SceneObject> currentSkinObject;
  const Configuration::Skin* rewardSkin = nullptr;  // the skin on offer
  float nextLevelDelay = 1.f;

  void Open() override;
  // The claim button passes true, the no-thanks button false.
  void Continue(bool bonus);
  void ShowNoThanks();
  void UpdateRewardButton();

  void OnDisable() override;
  auto HandleFields() {
    return std::tie(claimRewardButton, noThanksButton, rarityHeader, rarityText, skinName,
                    VictoryParticle, unlockedSkinHolder, currentSkinObject);
  }

 private:
  engine::Routine NextLevelRoutine();
  void RestartNextLevel();
  void OnRewarded();
  void OnRewardedFailed();
  void DestroyModel();
  // The victory burst, in the model's studio when there is one.
  void PlayVictory();

  RewardedAdSubscription rewardedAd_;
  engine::Handle<SkinRenderer> studio_;
};

}  // namespace lightfoot
