/*
 * Offers the skin just earned, against a rewarded advertisement. Open takes the skin from the
 * level complete screen, builds its preview and starts two timers, one for the claim button's
 * state and one for the late no-thanks button. Continue either goes straight on or waits for the
 * advertisement's answer; both answers and the refusal end in RestartNextLevel, whose routine
 * waits, removes the preview and asks for the next level. The skin is unlocked in OnRewarded
 * alone.
 */
#include "ui/SkinUnlockedScreen.h"

#include <iterator>

#include "engine/Scene.h"
#include "engine/render/RenderTexture.h"

#include "core/GameManager.h"
#include "save/GameData.h"
#include "services/Advertisement.h"
#include "services/AnalyticEvents.h"
#include "ui/LevelCompleteScreen.h"
#include "ui/LocalizedText.h"
#include "ui/UIManager.h"
#include "ui/WidgetSwitches.h"

namespace lightfoot {

namespace {
// Routines and timed calls are stopped by these names, so starting and stopping must use the same
// one.
constexpr const char* NextLevelRoutineName = "NextLevel";
constexpr const char* RewardButtonRefresh = "UpdateRewardButton";
constexpr const char* NoThanksCall = "ShowNoThanks";
// By rarity: "USUAL SKIN", "RARE SKIN", ...
constexpr const char* RarityTitles[] = {"skin_unlocked.title_usual", "skin_unlocked.title_rare",
                                        "skin_unlocked.title_epic", "skin_unlocked.title_legend",
                                        "skin_unlocked.title_event"};

}  // namespace

void SkinUnlockedScreen::Open() {
  UIScreen::Open();
  Advertisement::SkipInterstitial(false);
  // The game manager only flags that a skin was earned; the level complete screen knows which.
  const UIManager* screens = UIManager::Instance();
  const LevelCompleteScreen* complete =
      screens ? screens->GetScreen<LevelCompleteScreen>() : nullptr;
  // Without that screen there is no skin: the name stays blank, no studio is built and a claim
  // unlocks nothing, but the buttons still lead to the next level.
  rewardSkin = complete ? complete->earnedSkin : nullptr;
  if (gameManager_) gameManager_->UnlockSkin = false;
  // This happens on opening, before the player chooses, so it does not depend on the claim.
  if (rewardSkin && gameData_) gameData_->ExploreSkin(rewardSkin->id);

  // The rarity serves as an index into the colours and the titles. Index 4 gives the last of each;
  // an index of 5 would fall back to the first colour and the "title_new" caption.
  const auto rarity = rewardSkin ? static_cast<size_t>(rewardSkin->rarity) : 0u;
  if (engine::Image* header = rarityHeader.Get()) {
    header->color = rarityHeaderColors[rarity < rarityHeaderColors.size() ? rarity : 0];
  }
  if (engine::Text* label = rarityText.Get()) {
    SetCaption(*label, Caption(rarity < std::size(RarityTitles) ? RarityTitles[rarity]
                                                                : "skin_unlocked.title_new"));
  }
  if (engine::Text* label = skinName.Get()) label->text = rewardSkin ? rewardSkin->id : "";
  // A studio left from an earlier opening goes first, because studio_ can hold only one.
  DestroyModel();
  if (rewardSkin && gameManager_) {
    // The trial screen places its studio at the same x but at height 20, so the two stand 10 units
    // apart.
    SkinRenderer* studio = SkinRenderer::Create(
        *GetObject().GetScene(), gameManager_->Config().skinRenderer, {-100.f, 10.f, 0.f});
    auto texture = engine::RenderTexture::Create(SkinRenderer::ScreenPreviewSize,
                                                 SkinRenderer::ScreenPreviewSize);
    if (engine::RawImage* holder = unlockedSkinHolder.Get()) holder->texture = texture;
    studio->Setup(texture, rewardSkin->prefab, true);
    studio->Play("Victory");
    studio_ = studio;
    currentSkinObject = studio->Model();
  }
  PlayVictory();

  SetInteractable(claimRewardButton, false);
  SetShown(claimRewardButton, false);
  SetShown(noThanksButton, false);
  CancelInvoke(RewardButtonRefresh);
  // An advertisement may become ready while the screen is open, so the button is checked again
  // every second.
  InvokeRepeating(RewardButtonRefresh, 0.f, 1.f, [this] { UpdateRewardButton(); });
  // The direct call settles the button before Open returns, whatever the timer does first.
  UpdateRewardButton();
  CancelInvoke(NoThanksCall);
  Invoke(NoThanksCall, 2.f, [this] { ShowNoThanks(); });
}

void SkinUnlockedScreen::UpdateRewardButton() {
  // Always shown, faded while the advertisement is not ready.
  SetShown(claimRewardButton, true);
  SetInteractable(claimRewardButton, Advertisement::IsReady(RewardPlacement));
}

void SkinUnlockedScreen::ShowNoThanks() {
  SetShown(noThanksButton, true);
  SetInteractable(noThanksButton, true);
}

void SkinUnlockedScreen::Continue(bool bonus) {
  // The claim asks only for an ad that can be shown; otherwise the screen stays as it was.
  if (bonus && !Advertisement::IsReady(RewardPlacement)) {
    // Readiness can change between two checks of the timer; this fades the button at once.
    UpdateRewardButton();
    return;
  }
  SetInteractable(noThanksButton, false);
  // The repeating check would switch the claim button on again while the advertisement is running
  // or the next level is awaited.
  CancelInvoke(RewardButtonRefresh);
  if (!bonus) {
    RestartNextLevel();
    return;
  }
  // The claim pays once: the button stays off until the answer.
  SetInteractable(claimRewardButton, false);
  rewardedAd_.Show(RewardPlacement, *this, &SkinUnlockedScreen::OnRewarded,
                   &SkinUnlockedScreen::OnRewardedFailed);
}

void SkinUnlockedScreen::OnRewarded() {
  // Open set this to false; it becomes true only once the rewarded advertisement has been watched.
  Advertisement::SkipInterstitial(true);
  if (gameManager_ && rewardSkin) {
    // rewardSkin points to a const skin, so the game manager's modifiable entry is looked up by
    // its id.
    if (Configuration::Skin* skin = gameManager_->GetSkin(rewardSkin->id)) {
      gameManager_->UnlockAndSelectSkin(*skin);
      gameManager_->SetSkin(skin);  // now unlocked, it becomes the player's saved skin
      PlayVictory();                // the claimed skin bursts once more before the next level
    }
    AnalyticEvents::ReportEvent("Reward_skin", {{"skin", rewardSkin->id}});
  }
  RestartNextLevel();
}

// A failed advertisement leaves the skin locked but does not hold the player here.
void SkinUnlockedScreen::OnRewardedFailed() { RestartNextLevel(); }

void SkinUnlockedScreen::RestartNextLevel() {
  // One routine runs at a time: a second call starts the wait over instead of moving on by two
  // levels.
  StopRoutine(NextLevelRoutineName);
  StartRoutine(NextLevelRoutine(), NextLevelRoutineName);
}

engine::Routine SkinUnlockedScreen::NextLevelRoutine() {
  SetInteractable(claimRewardButton, false);
  // The delay leaves time for the victory burst, which needs the studio that is destroyed below.
  co_await engine::WaitForSeconds{nextLevelDelay};
  // No late answer may reach this screen once the next level has been asked for.
  rewardedAd_.Unsubscribe();
  DestroyModel();
  if (gameManager_) gameManager_->NextLevel();
}

void SkinUnlockedScreen::PlayVictory() {
  engine::ParticleEffect* effect = VictoryParticle.Get();
  if (!effect) return;
  if (const SkinRenderer* studio = studio_.Get()) {
    studio->PlayEffect(*effect);
  } else {
    effect->Play();
  }
}

void SkinUnlockedScreen::DestroyModel() {
  if (SkinRenderer* studio = studio_.Get()) GetObject().GetScene()->Destroy(&studio->GetObject());
  studio_ = {};
  currentSkinObject = {};
}

void SkinUnlockedScreen::OnDisable() { rewardedAd_.Unsubscribe(); }

}  // namespace lightfoot
