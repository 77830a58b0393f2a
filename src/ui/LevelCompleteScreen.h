#pragma once

#include <array>
#include <string>
#include <tuple>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/Color.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/SceneObject.h"
#include "engine/animation/Animation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include "content/Configuration.h"
#include "services/RewardedAdSubscription.h"
#include "ui/ClueRenderer.h"
#include "ui/ClueWordLetter.h"
#include "ui/CoinFlight.h"
#include "ui/CoinsCounter.h"
#include "ui/SkinRenderer.h"
#include "ui/UIScreen.h"

namespace lightfoot {

// Shown after a level is won: pays the level's reward (optionally multiplied by a rewarded
// advertisement while a pointer swings along the multiplier bar), shows the progress towards the
// next skin and the letters of the location's clue word collected so far, then leads to the skin
// unlocked screen or the next level.
class LevelCompleteScreen final : public ScreenOf<LevelCompleteScreen> {
 public:
  static constexpr const char* Name = "LevelCompleteScreen";

  // --- Widgets, set by the scene ---
  engine::Handle<engine::Text> moneyText;  // the reward; its parent is the reward group
  engine::Handle<engine::Text> tutorialCompleteText;
  engine::Handle<engine::Button> claimRewardButton;
  engine::Handle<engine::Button> noThanksButton;
  engine::Handle<engine::Button> nextButton;
  engine::Handle<engine::Text> claimButtonText;
  engine::Handle<engine::Button> continueTutorialButton;
  engine::Handle<engine::Slider> bonusMultiplier;  // its parent is the bar group
  float bonusBarSpeed = 1.f;
  engine::Handle<engine::SceneObject> clueOutline;
  engine::Handle<engine::SceneObject> money;  // the coin group
  engine::Handle<CoinsCounter> coinsCounter;
  engine::Handle<engine::SceneObject> clueWord;
  engine::Handle<engine::SceneObject> clueWordLetterPrefab;
  engine::Handle<ClueRenderer> clueRenderer;  // the scene's clue model, for the scene's wiring
  engine::Handle<engine::Image> jackpot;
  engine::Handle<CoinFlight> coinFlight;  // the paid coins fly from the reward to the counter
  engine::Handle<engine::Text> jackpotAmount;
  engine::Handle<engine::Animation> jackpotMoneyAnimation;  // plays "JackpotAmount" when paid
  engine::Handle<engine::Image> skinImage;                  // the next skin's silhouette
  engine::Handle<engine::SceneObject> skinProgressGroup;    // hidden with the skin progress
  engine::Handle<engine::Image> skinFill;
  engine::Handle<engine::SceneObject> skinsCommingSoon;
  engine::Handle<engine::Text> skinProgress;
  engine::Handle<engine::SceneObject> unknownSkin;
  engine::Color clueLetterUnlocked{0.25f, 0.6f, 0.95f, 1.f};
  engine::Color clueLetterCurrent{1.f, 0.75f, 0.15f, 1.f};
  engine::Color clueLetterLocked{0.3f, 0.3f, 0.36f, 1.f};
  std::vector<engine::Handle<ClueWordLetter>> clueWordLetters;
  std::array<float, 5> bonusPointerPositions{0.16f, 0.379f, 0.597f, 0.82f, 1.f};
  std::array<int, 5> bonusPointerMultipliers{3, 4, 5, 4, 3};
  bool invertBonusBar = false;
  int rewardValue = 0;
  std::string currentLetter;
  int jackpotMoney = 0;
  float letterSpacing = 110.f;             // reference units between two clue cells
  glm::vec3 silhouetteOriginalScale{1.f};  // the silhouette's scale when the screen opened
  // The screen's fixed waits, seconds of scaled game time.
  float clueWordLettersDelay = 0.1f;
  float animateClueWordDelay = 0.5f;
  // The skin earned here; the game manager only keeps a flag (UnlockSkin).
  Configuration::Skin* earnedSkin = nullptr;
  auto HandleFields() {
    return std::tie(moneyText, tutorialCompleteText, claimRewardButton, noThanksButton, nextButton,
                    claimButtonText, continueTutorialButton, bonusMultiplier, clueOutline, money,
                    coinsCounter, clueWord, clueWordLetterPrefab, clueRenderer, jackpot, coinFlight,
                    jackpotAmount, jackpotMoneyAnimation, skinImage, skinProgressGroup, skinFill,
                    skinsCommingSoon, skinProgress, unknownSkin, clueWordLetters);
  }

  // The reward of the level just completed, paid through the multiplier bar.
  void SetLevelReward(int reward);
  // The money counter follows the player's money.
  void RefreshMoney(int money);
  void UpdateMoneyCounter();

  int Reward() const { return reward_; }
  void SetReward(int value);

  void Open() override;
  void Close() override;
  void OnDisable() override;
  // The claim button.
  void GetReward();
  // The no-thanks, next and tutorial-continue buttons pass false.
  void Continue(bool bonus);
  void ShowNoThanks();
  void ShowClue();
  int GetBonusValue() const;
  void UpdateSkinProgress();
  void UpdateClueWord();
  // (Re)starts the clue word's reveal: every cell pulses in turn, then the cells of the letter
  // won in this level pulse again. Only while the screen is active.
  void AnimateClueWord();
  void NextScreen();
  void UpdateRewardButton();

  int levelReward = 0;
  int shownMoney = 0;

 private:
  engine::Routine FloatingBonusBar();
  engine::Routine NextLevelRoutine();
  engine::Routine SilhouetteSpecialEffect(float target);
  engine::Routine AnimateClueWordRoutine();
  void PlayJackpot();
  // Sends the coins of `amount` from the reward to the counter.
  void FlyCoins(int amount);
  // The two halves of UpdateSkinProgress: a gift level's prize (a skin or the jackpot), and an
  // ordinary level's bar towards the next skin earned by levels.
  void ShowGiftPrize();
  void ShowProgressTowardsNextSkin();
  // The money of the boosters picked up in the level, paid with the reward: a fixed sum each,
  // not multiplied, so a pickup pays what it showed.
  int BoosterMoney() const;
  void StartNextLevel();
  void OnRewarded();
  void OnRewardedFailed();
  // The next skin's preview in the silhouette card (a studio of its own while the screen shows).
  void ShowNextSkin(const Configuration::Skin& skin);
  void CloseStudio();

  engine::Handle<SkinRenderer> nextSkinStudio_;
  int reward_ = 0;
  bool continued_ = false;             // a paying control was pressed since the screen opened
  RewardedAdSubscription rewardedAd_;  // only between a claim and its answer
};

}  // namespace lightfoot
