/*
 * Runs the screen after a won level: it shows the reward, the progress towards a skin or a gift
 * prize, and the clue word, then pays and moves on. Open resets the widgets and picks the controls
 * for a first, trial, gift or ordinary level. A plain claim is paid inside Continue, while a
 * multiplied one goes through a rewarded ad and is paid in its callbacks. These paths meet in
 * StartNextLevel, and NextScreen then goes to the unlocked skin or the next level. The flag
 * continued_ lets one claim through per opening.
 */
#include "ui/LevelCompleteScreen.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/Scene.h"
#include "engine/StoredSettings.h"
#include "engine/Transform.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"

#include "core/GameManager.h"
#include "save/GameData.h"
#include "services/Advertisement.h"
#include "services/AnalyticEvents.h"
#include "services/FirebaseManager.h"
#include "ui/ClueWordRow.h"
#include "ui/LocalizedText.h"
#include "ui/WidgetSwitches.h"
#include "util/Extensions.h"
#include "util/Saturating.h"

namespace lightfoot {

namespace {
// The names are keys: stopping or cancelling by the same name is how a restart gets rid of the
// earlier routine or timer.
constexpr const char* BarRoutineName = "FloatingBonusBar";
constexpr const char* NextLevelRoutineName = "NextLevel";
constexpr const char* RewardButtonRefresh = "UpdateRewardButton";
constexpr const char* ClaimPlacement = "Reward_ClaimX";
constexpr const char* LevelInterstitial = "Interstitial_lvl";
constexpr float BonusBarDelay = 0.01f;
constexpr float NextLevelDelay = 1.f;
constexpr const char* SilhouetteRoutineName = "SilhouetteSpecialEffect";
constexpr const char* ClueWordRoutineName = "AnimateClueWord";
constexpr int SilhouetteFrames = 40;
}  // namespace

// rewardValue stays the base amount that claims are computed from, while SetReward changes only
// the displayed figure, which the swinging bar keeps overwriting.
void LevelCompleteScreen::SetLevelReward(int reward) {
  levelReward = reward;
  rewardValue = reward;
  SetReward(reward);
}

void LevelCompleteScreen::SetReward(int value) {
  reward_ = value;
  if (engine::Text* label = moneyText.Get()) label->text = std::to_string(value);
}

void LevelCompleteScreen::RefreshMoney(int amount) {
  shownMoney = amount;
  if (CoinsCounter* counter = coinsCounter.Get()) counter->UpdateCounter(amount);
}

void LevelCompleteScreen::UpdateMoneyCounter() {
  if (gameManager_) RefreshMoney(gameManager_->Money());
}

void LevelCompleteScreen::Open() {
  UIScreen::Open();
  if (!gameManager_) return;
  gameManager_->UpdateTrialSkin();
  // SilhouetteSpecialEffect swells from this scale and puts it back at the end.
  if (engine::Image* silhouette = skinImage.Get())
    silhouetteOriginalScale = silhouette->GetTransform().localScale;
  // Clears what a rewarded claim set on an earlier opening, so the interstitial is possible again
  // after this level.
  Advertisement::SkipInterstitial(false);
  continued_ = false;
  SetInteractable(continueTutorialButton, true);
  // Both are reset before UpdateSkinProgress below, which may fill them in again for this level.
  jackpotMoney = 0;
  earnedSkin = nullptr;
  SetShown(jackpot, false);
  SetShown(jackpotAmount, false);
  if (engine::Animation* clip = jackpotMoneyAnimation.Get()) clip->GetObject().SetActive(false);
  SetShown(skinImage, false);
  SetShown(skinFill, false);
  SetShown(skinsCommingSoon, false);
  SetShown(skinProgress, false);
  SetShown(unknownSkin, false);
  SetShown(clueOutline, false);
  SetInteractable(claimRewardButton, false);
  SetShown(noThanksButton, false);
  SetShown(nextButton, false);
  engine::Slider* bar = bonusMultiplier.Get();
  // The slider's parent holds the whole bonus bar, so hiding the parent hides everything under it
  // in one step.
  engine::Transform* barGroup = bar ? bar->GetTransform().Parent() : nullptr;
  if (barGroup) barGroup->GetObject().SetActive(false);
  SetShown(claimRewardButton, false);
  if (engine::Text* label = moneyText.Get()) {
    if (engine::Transform* group = label->GetTransform().Parent())
      group->GetObject().SetActive(true);
  }

  // Cancelled first so that reopening the screen doesn't leave two refreshes running. The
  // readiness of the ad is then polled once a second, as it can change while the screen is open.
  CancelInvoke(RewardButtonRefresh);
  InvokeRepeating(RewardButtonRefresh, 0.f, 1.f, [this] { UpdateRewardButton(); });
  UpdateRewardButton();

  SetShown(money, true);
  const bool trial = gameManager_->IsTrialSkin();
  // The bar swings (and the amount follows it) only where the multiplied claim is offered: after
  // the first level and with a trial pending the amount stays what the one button pays.
  if (!trial && !gameManager_->IsInitialLevel()) {
    StopRoutine(BarRoutineName);
    StartRoutine(FloatingBonusBar(), BarRoutineName);
  }
  UpdateMoneyCounter();

  SetShown(skinProgressGroup, !gameManager_->IsInitialLevel());
  if (gameManager_->IsInitialLevel()) {
    SetShown(continueTutorialButton, true);
    SetShown(tutorialCompleteText, true);
    SetShown(money, false);
  } else {
    if (trial) {
      SetShown(nextButton, true);
      SetInteractable(nextButton, true);
    } else {
      if (barGroup) barGroup->GetObject().SetActive(true);
      SetShown(claimRewardButton, true);
      // A timer left from an earlier opening would otherwise show the button too soon. The plain
      // way out appears two seconds after the multiplied claim.
      CancelInvoke("ShowNoThanks");
      Invoke("ShowNoThanks", 2.f, [this] { ShowNoThanks(); });
    }
    UpdateSkinProgress();
    SetShown(continueTutorialButton, false);
    SetShown(tutorialCompleteText, false);
    SetShown(clueWord, !gameManager_->IsGiftLevel());
    if (!gameManager_->IsGiftLevel()) UpdateClueWord();
  }
  gameManager_->PlayLocationMusic(false);
}

void LevelCompleteScreen::Close() {
  UIScreen::Close();
  StopRoutine(BarRoutineName);
  CloseStudio();
}

// Destroys the studio's whole scene object and then clears the handle. With no studio open it does
// nothing, so ShowNextSkin and Close can both call it freely.
void LevelCompleteScreen::CloseStudio() {
  if (SkinRenderer* studio = nextSkinStudio_.Get()) {
    if (engine::Scene* scene = studio->GetObject().GetScene()) scene->Destroy(&studio->GetObject());
  }
  nextSkinStudio_.Reset();
}

// Renders the skin's prefab into a texture and shows it on the raw images under the silhouette
// card. The old studio is closed first, so at most one belongs to this screen.
void LevelCompleteScreen::ShowNextSkin(const Configuration::Skin& skin) {
  engine::Image* card = skinImage.Get();
  if (!card || !gameManager_) return;
  CloseStudio();
  // Far from the skins screen's studios (along +x) and the unlocked screen's (-100).
  SkinRenderer* studio = SkinRenderer::Create(
      *GetObject().GetScene(), gameManager_->Config().skinRenderer, {-130.f, 10.f, 0.f});
  auto texture =
      engine::RenderTexture::Create(SkinRenderer::ItemPreviewSize, SkinRenderer::ItemPreviewSize);
  card->GetObject().VisitTree(true, [&](const engine::SceneObject& object) {
    if (auto* preview = object.GetComponent<engine::RawImage>())
      const_cast<engine::RawImage*>(preview)->texture = texture;
    return true;
  });
  studio->Setup(texture, skin.prefab, false);
  nextSkinStudio_ = studio;
}

// With the subscription dropped, an ad result that arrives late is not paid out by a disabled
// screen.
void LevelCompleteScreen::OnDisable() { rewardedAd_.Unsubscribe(); }

// Moves the bar by bonusBarSpeed per step, and after each wait updates the amount and the claim
// caption from its position. The handle is read again after each wait because the slider may be
// destroyed while the routine is suspended.
engine::Routine LevelCompleteScreen::FloatingBonusBar() {
  invertBonusBar = false;
  engine::Slider* bar = bonusMultiplier.Get();
  if (bar) bar->SetValue(0.f);
  while (true) {
    bar = bonusMultiplier.Get();
    if (!bar) co_return;
    bar->SetValue(bar->Value() + (invertBonusBar ? -bonusBarSpeed : bonusBarSpeed));
    co_await engine::WaitForSeconds{BonusBarDelay};
    bar = bonusMultiplier.Get();
    if (!bar) co_return;
    SetReward(rewardValue * GetBonusValue());
    if (engine::Text* caption = claimButtonText.Get()) {
      SetCaption(*caption, Caption("level_complete.claim", GetBonusValue()));
    }
    // The direction turns only on exact ends, so this relies on the slider stopping at 1 and at 0
    // rather than passing them.
    if (bar->Value() == 1.f && !invertBonusBar) {
      invertBonusBar = true;
    } else if (bar->Value() == 0.f && invertBonusBar) {
      invertBonusBar = false;
    }
  }
}

// Picks the first pointer position at or above the bar's value, so the positions must ascend and
// each needs a multiplier at the same index. With positions 0.2, 0.5 and 1 and multipliers 2, 3
// and 5, a value of 0.4 gives 3. Past the last position the multiplier is 1.
int LevelCompleteScreen::GetBonusValue() const {
  const engine::Slider* bar = bonusMultiplier.Get();
  const float value = bar ? bar->Value() : 0.f;
  for (size_t i = 0; i < bonusPointerPositions.size(); ++i) {
    if (bonusPointerPositions[i] >= value) return bonusPointerMultipliers[i];
  }
  return 1;
}

void LevelCompleteScreen::GetReward() {
  if (continued_) return;
  // Asked only when it can be shown: a claim pressed after the ad went away (between two
  // refreshes of the button) leaves the screen as it was, with the button faded.
  if (!Advertisement::IsReady(ClaimPlacement)) {
    UpdateRewardButton();
    return;
  }
  AnalyticEvents::ReportEvent("Reward_claim");
  CancelInvoke(RewardButtonRefresh);
  StopRoutine(BarRoutineName);
  Continue(true);
}

void LevelCompleteScreen::Continue(bool bonus) {
  // Every paying control pays once per opening: a second tap (or a tap on another control)
  // before the next screen is ignored.
  if (continued_) return;
  continued_ = true;
  SetInteractable(noThanksButton, false);
  SetInteractable(nextButton, false);
  SetInteractable(continueTutorialButton, false);
  SetInteractable(claimRewardButton, false);
  // UpdateRewardButton doesn't look at continued_, so a refresh left running would enable the
  // claim button again while the next screen is pending.
  CancelInvoke(RewardButtonRefresh);
  StopRoutine(BarRoutineName);
  // The group is only hidden, not destroyed, because FlyCoins still takes its rectangle as the
  // launch point.
  if (engine::Text* label = moneyText.Get()) {
    if (engine::Transform* group = label->GetTransform().Parent())
      group->GetObject().SetActive(false);
  }
  // Nothing is paid yet on this path: the ad's outcome decides between OnRewarded and
  // OnRewardedFailed, and each of them goes on to StartNextLevel.
  if (bonus) {
    rewardedAd_.Show(ClaimPlacement, *this, &LevelCompleteScreen::OnRewarded,
                     &LevelCompleteScreen::OnRewardedFailed);
    return;
  }
  if (!gameManager_) return;
  PlayJackpot();
  // The coins launched must equal the two payments below: a jackpot of 500, a reward of 100 and 20
  // of booster money fly as 620 and are paid as 500 and then 120. The saturating sums keep huge
  // balances from overflowing.
  FlyCoins(SaturatingAdd(SaturatingAdd(jackpotMoney, rewardValue), BoosterMoney()));
  gameManager_->updateMoneyView = false;
  gameManager_->SetMoney(SaturatingAdd(gameManager_->Money(), jackpotMoney));
  gameManager_->SetMoney(
      SaturatingAdd(SaturatingAdd(gameManager_->Money(), rewardValue), BoosterMoney()));
  // The label may still hold a multiplied amount from the bar, while the plain reward is what was
  // paid.
  SetReward(rewardValue);
  StartNextLevel();
}

// Only the level reward is multiplied: a reward of 100 at 3 times with 20 of booster money pays
// 320, and a jackpot is added once. Continue has already stopped the bar, so both reads of the
// multiplier below agree.
void LevelCompleteScreen::OnRewarded() {
  Advertisement::SkipInterstitial(true);
  PlayJackpot();
  FlyCoins(
      SaturatingAdd(SaturatingAdd(jackpotMoney, SaturatingMultiply(rewardValue, GetBonusValue())),
                    BoosterMoney()));
  if (gameManager_) {
    gameManager_->updateMoneyView = false;
    gameManager_->SetMoney(SaturatingAdd(gameManager_->Money(), jackpotMoney));
    gameManager_->SetMoney(SaturatingAdd(
        SaturatingAdd(gameManager_->Money(), SaturatingMultiply(rewardValue, GetBonusValue())),
        BoosterMoney()));
  }
  StartNextLevel();
}

// Without a completed ad the player still gets the plain reward and the booster money, and moves
// on without an interstitial.
void LevelCompleteScreen::OnRewardedFailed() {
  Advertisement::SkipInterstitial(true);
  FlyCoins(SaturatingAdd(rewardValue, BoosterMoney()));
  if (gameManager_) {
    gameManager_->SetMoney(
        SaturatingAdd(SaturatingAdd(gameManager_->Money(), rewardValue), BoosterMoney()));
  }
  StartNextLevel();
}

int LevelCompleteScreen::BoosterMoney() const {
  return gameManager_ ? gameManager_->ExtraMoney : 0;
}

void LevelCompleteScreen::StartNextLevel() {
  StopRoutine(NextLevelRoutineName);
  StartRoutine(NextLevelRoutine(), NextLevelRoutineName);
}

engine::Routine LevelCompleteScreen::NextLevelRoutine() {
  SetInteractable(claimRewardButton, false);
  SetInteractable(nextButton, false);
  co_await engine::WaitForSeconds{NextLevelDelay};
  // Set after a rewarded ad, whether it paid or failed, so the player isn't shown a second ad
  // straight away.
  if (Advertisement::skipInterstitial) {
    NextScreen();
    co_return;
  }
  // The ad may end after this screen is gone, so the callback holds a handle and checks it instead
  // of keeping a raw pointer. The result is ignored, since the game moves on either way.
  engine::Handle<LevelCompleteScreen> self(this);
  Advertisement::Show(
      LevelInterstitial,
      [self](bool) {
        if (LevelCompleteScreen* screen = self.Get()) screen->NextScreen();
      },
      true, true);
}

// UnlockSkin is raised while the screen opens, by a gift skin or a full progress bar, and here it
// puts the unlocked skin before the next level.
void LevelCompleteScreen::NextScreen() {
  if (!gameManager_) return;
  if (gameManager_->UnlockSkin) {
    gameManager_->SkinUnlockedScreen();
  } else {
    gameManager_->NextLevel();
  }
}

void LevelCompleteScreen::ShowNoThanks() {
  SetShown(noThanksButton, true);
  SetInteractable(noThanksButton, true);
}

void LevelCompleteScreen::ShowClue() { SetShown(clueOutline, true); }

// Purely visual: callers pay the money themselves, so a missing label, parent or flight costs only
// the animation.
void LevelCompleteScreen::FlyCoins(int amount) {
  CoinFlight* flight = coinFlight.Get();
  const engine::Text* label = moneyText.Get();
  const engine::Transform* group = label ? label->GetTransform().Parent() : nullptr;
  const auto* from = group ? group->GetObject().GetComponent<engine::RectTransform>() : nullptr;
  if (flight && from) flight->Launch(from->WorldRect(), amount);
}

void LevelCompleteScreen::PlayJackpot() {
  if (engine::Animation* clip = jackpotMoneyAnimation.Get()) clip->Play("JackpotAmount");
}

void LevelCompleteScreen::UpdateRewardButton() {
  const bool ready = Advertisement::IsReady(ClaimPlacement);
  SetInteractable(claimRewardButton, ready);
  // A claim that cannot be had is drawn faded.
  if (engine::Button* button = claimRewardButton.Get()) {
    if (auto* image = button->GetObject().GetComponent<engine::Image>()) {
      image->color.a = ready ? 1.f : 0.35f;
    }
  }
}

// Called from Open after its check of gameManager_; the helpers below use that pointer unchecked
// too.
void LevelCompleteScreen::UpdateSkinProgress() {
  SetShown(clueOutline, true);
  if (gameManager_->IsGiftLevel()) {
    ShowGiftPrize();
    return;
  }
  ShowProgressTowardsNextSkin();
}

void LevelCompleteScreen::ShowGiftPrize() {
  using Rarity = Configuration::Skin::Rarity;
  using Availability = Configuration::Skin::Availability;
  // A draw at or below giftSkinChance wins a skin, so a lower draw is better. Without a win, or
  // with no gift skin left to give, the prize is the jackpot money.
  int draw = Extensions::Range(0, 101);
  std::vector<Configuration::Skin*> gifts =
      gameManager_->GetAvailableSkins(Rarity::Rare, Availability::Gift);
  engine::StoredSettings& settings = engine::CurrentSettings();
  if (settings.GetInt("firstGiftSkin", 0) == 0) {
    settings.SetInt("firstGiftSkin", 1);
    settings.Save();
    // Zero passes any chance that is not negative, so the first gift is a skin whenever one is
    // available.
    draw = 0;
  }
  if (draw <= gameManager_->Config().giftSkinChance && !gifts.empty()) {
    Extensions::Shuffle(gifts);
    earnedSkin = gifts.front();
    gameManager_->UnlockSkin = true;
    SetShown(unknownSkin, true);
    return;
  }
  SetShown(jackpot, true);
  // Only noted here; the money is added when the player claims.
  jackpotMoney = gameManager_->Config().giftFinalReward;
  if (engine::Text* label = jackpotAmount.Get()) {
    label->text = fmt::format("+{0}", jackpotMoney);
    label->GetObject().SetActive(true);
  }
}

void LevelCompleteScreen::ShowProgressTowardsNextSkin() {
  using Rarity = Configuration::Skin::Rarity;
  using Availability = Configuration::Skin::Availability;
  // The target is the skin with the lowest threshold among those returned, and the first one wins
  // a tie.
  Configuration::Skin* next = nullptr;
  for (Configuration::Skin* skin :
       gameManager_->GetAvailableSkins(Rarity::Usual, Availability::Default)) {
    if (!next || skin->levelsToUnlock < next->levelsToUnlock) next = skin;
  }
  if (!next) {
    SetShown(skinsCommingSoon, true);
    return;
  }
  if (engine::Image* silhouette = skinImage.Get()) {
    silhouette->color.a = 1.f;
    silhouette->GetObject().SetActive(true);
  }
  ShowNextSkin(*next);
  SetShown(skinFill, true);
  SetShown(skinProgress, true);
  // The bar runs from the last skin threshold the player has reached: a skin bought or won
  // before its own threshold is no starting mark the player has passed.
  int completed = gameData_ ? gameData_->CompletedLevelsCount() : 0;
  const Configuration::Skin* previous = nullptr;
  for (const Configuration::Skin& skin : gameManager_->Config().skins) {
    if (skin.rarity != Rarity::Usual || &skin == next) continue;
    if (skin.levelsToUnlock > next->levelsToUnlock || skin.levelsToUnlock > completed) continue;
    if (!previous || skin.levelsToUnlock >= previous->levelsToUnlock) previous = &skin;
  }
  // Both numbers are then counted from the previous threshold: with thresholds 5 and 10 and 7
  // levels completed, the bar stands at 2 of 5, a fill of 0.4.
  int needed = next->levelsToUnlock;
  if (previous) {
    completed -= previous->levelsToUnlock;
    needed -= previous->levelsToUnlock;
  }
  // Rounded to two decimals, halves to even (the default rounding mode), within 0 to 1.
  const double ratio =
      needed > 0 ? std::clamp(static_cast<double>(completed) / needed, 0.0, 1.0) : 1.0;
  // For example, 1 of 3 gives 0.33, and 1 of 8 is 12.5 percent, which goes to the even 0.12.
  const float fill = static_cast<float>(std::nearbyint(ratio * 100.0) / 100.0);
  FirebaseManager::SetCustomKey("skin_progress", fmt::format("Previous: {0} Next: {1} {2}/{3}={4}",
                                                             previous ? previous->id : "", next->id,
                                                             completed, needed, fill));
  if (fill >= 1.f) {
    earnedSkin = next;
    gameManager_->UnlockSkin = true;
  }
  engine::Image* fillImage = skinFill.Get();
  if (fillImage && fillImage->fillAmount == 1.f) fillImage->fillAmount = 0.f;
  // A fill of 0, as when the completed levels just equal the previous threshold, is displayed as a
  // full bar with 100 percent and the clue outline. It doesn't earn the skin, because that test
  // above uses fill.
  const float shown = fill == 0.f ? 1.f : fill;
  SetShown(clueOutline, fill == 0.f);
  if (engine::Text* label = skinProgress.Get()) {
    SetCaption(*label,
               Caption("level_complete.percent", static_cast<int>(std::lround(shown * 100.f))));
  }
  // The effect takes its starting amount from the image, so this must come before the routine
  // starts.
  if (fillImage) fillImage->fillAmount = 0.f;
  StopRoutine(SilhouetteRoutineName);
  StartRoutine(SilhouetteSpecialEffect(shown), SilhouetteRoutineName);
}

engine::Routine LevelCompleteScreen::SilhouetteSpecialEffect(float target) {
  engine::Image* fillImage = skinFill.Get();
  float amount = fillImage ? fillImage->fillAmount : 0.f;
  const glm::vec3 endScale = silhouetteOriginalScale * 1.2f;
  const float fillStep = (target - amount) / static_cast<float>(SilhouetteFrames);
  glm::vec3 scaleStep =
      2.f * (endScale - silhouetteOriginalScale) / static_cast<float>(SilhouetteFrames);
  co_await engine::WaitForSeconds{0.25f};
  // The fill runs up in 40 frames; the silhouette swells to 1.2 times over the first 20 and
  // shrinks back over the last 20.
  while (amount < target && fillStep > 0.f) {
    amount += fillStep;
    if (engine::Image* fillNow = skinFill.Get()) fillNow->fillAmount = amount;
    if (engine::Image* silhouette = skinImage.Get()) {
      glm::vec3& scale = silhouette->GetTransform().localScale;
      scale += scaleStep;
      // The small tolerance absorbs rounding in the repeated sums, without which the turn could
      // come a frame late. Testing for a positive step makes it turn once.
      if (scaleStep.x > 0.f && scale.x >= endScale.x - 1e-5f) scaleStep = -scaleStep;
    }
    co_await engine::NextFrame{};
  }
  // Summed steps can end slightly off, so the exact target and the original scale are written at
  // the end.
  if (engine::Image* fillNow = skinFill.Get()) fillNow->fillAmount = target;
  if (engine::Image* silhouette = skinImage.Get())
    silhouette->GetTransform().localScale = silhouetteOriginalScale;
}

void LevelCompleteScreen::UpdateClueWord() {
  // Clearing comes before the early return, so letters of an earlier word don't stay when no new
  // row can be built.
  ClueWordRow::Clear(clueWordLetters);
  const ClueWordRow row{clueWord.Get(), clueWordLetterPrefab.Get(), letterSpacing};
  Configuration::Location* location = gameManager_->Location();
  if (!row.IsReady() || !location) return;
  const std::string& word = location->clue;
  const size_t length = word.size();
  const float scale = length >= 16 ? 0.6f : length >= 10 && length <= 13 ? 0.7f : 1.f;

  const int current = gameManager_->Level();
  // Each level gives the clue of its last obstacle, and the levels up to the current one are
  // gathered here. A level without obstacles gives nothing, and then currentLetter stays empty.
  std::string collected;
  currentLetter.clear();
  for (int i = 0; i <= current && i < static_cast<int>(location->levels.size()); ++i) {
    const auto& obstacles = location->levels[static_cast<size_t>(i)].obstacles;
    if (obstacles.empty()) continue;
    collected += obstacles.back().clue;
    if (i == current) currentLetter = obstacles.back().clue;
  }
  // The null character stands for no letter, so that no tile is marked as current.
  const char currentChar = currentLetter.empty() ? '\0' : currentLetter[0];
  row.Fill(clueWordLetters, word, scale, [&](size_t i, ClueWordLetter& letter) {
    char shown = word[i];
    if (shown != ' ' && collected.find(shown) == std::string::npos) shown = '?';
    const bool isCurrent = shown == currentChar;
    const engine::Color background = isCurrent      ? clueLetterCurrent
                                     : shown == '?' ? clueLetterLocked
                                                    : clueLetterUnlocked;
    letter.Set(std::string(1, shown), background, isCurrent);
    if (shown != ' ' && shown != '?') letter.shuffle = true;
  });
  // Drops a start still pending from an earlier call, so the animation begins one second after the
  // latest row was filled.
  CancelInvoke(ClueWordRoutineName);
  Invoke(ClueWordRoutineName, 1.f, [this] { AnimateClueWord(); });
}

void LevelCompleteScreen::AnimateClueWord() {
  // The timer may fire after the screen was hidden, and then there is nothing to animate.
  if (!GetObject().ActiveInHierarchy()) return;
  StopRoutine(ClueWordRoutineName);
  StartRoutine(AnimateClueWordRoutine(), ClueWordRoutineName);
}

engine::Routine LevelCompleteScreen::AnimateClueWordRoutine() {
  for (size_t i = 0; i < clueWordLetters.size(); ++i) {
    if (ClueWordLetter* letter = clueWordLetters[i].Get()) letter->PlayAnimation();
    co_await engine::WaitForSeconds{clueWordLettersDelay};
  }
  co_await engine::WaitForSeconds{animateClueWordDelay};
  for (size_t i = 0; i < clueWordLetters.size(); ++i) {
    ClueWordLetter* letter = clueWordLetters[i].Get();
    if (!letter || letter->Value() != currentLetter) continue;
    letter->PlayAnimation();
    co_await engine::WaitForSeconds{animateClueWordDelay};
  }
}

}  // namespace lightfoot
