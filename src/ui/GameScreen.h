#pragma once

#include <array>
#include <string>
#include <tuple>
#include <vector>

#include "engine/ClassEvent.h"
#include "engine/Color.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/animation/ParticleEffect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include "content/SwipeDirection.h"
#include "ui/SpriteLook.h"
#include "ui/UIScreen.h"

namespace lightfoot {

// The heads-up display over the corridor: the progress bar with one mark per obstacle, the key
// slots, the swipe tutorial hint and short floating praise messages; a gift-level title instead
// of the progress bar on gift levels.
class GameScreen final : public ScreenOf<GameScreen> {
 public:
  static constexpr const char* Name = "GameScreen";
  // Raised when a praise message shows (a well-timed swipe outside the tutorial).
  static inline engine::ClassEvent<> OnPraise;

  // --- Widgets, set by the scene ---
  bool enableTestButton = false;
  engine::Handle<engine::Button> testButton;
  engine::Handle<engine::Text> tutorialLabel;  // shows `tutorialText`
  engine::Handle<engine::SceneObject> tutorial;
  // Animates the hint; its states are named after the swipe directions ("Right", "UpLeft", ...).
  engine::Handle<engine::Animator> tutorialAnimator;
  engine::Handle<engine::Image> tutorialArrow;  // takes the arrow of the hint's direction
  std::vector<engine::Handle<engine::ParticleEffect>> giftLevelConfetti;  // played on gift levels
  engine::Handle<engine::Animation> keyCounterAnimation;  // plays when the key count changes
  engine::Handle<engine::SceneObject> giftLevelTitle;
  engine::Handle<engine::SceneObject> progressBar;
  engine::Handle<engine::SceneObject> progressItemPrefab;  // one mark (an Image)
  engine::Handle<engine::Text> levelTime;                  // kept hidden
  engine::Handle<engine::Text> floatingMessageLabel;       // shows `floatingMessage`
  std::vector<engine::Handle<engine::Image>> progressItems;
  std::array<engine::Color, 2> progressItemColors{
      engine::Color{1.f, 1.f, 1.f, 0.35f},        // an obstacle still ahead
      engine::Color{0.3f, 0.9f, 0.5f, 1.f}};      // an obstacle passed
  bool passedInLocationAccent = true;             // passed marks take the location's accent
  engine::Handle<engine::SceneObject> keyPrefab;  // copies go under its parent
  std::array<SpriteLook, 2> keySprites{
      SpriteLook{{}, engine::Color{1.f, 1.f, 1.f, 0.25f}},    // empty slot
      SpriteLook{{}, engine::Color{1.f, 0.82f, 0.2f, 1.f}}};  // collected key
  std::vector<engine::Handle<engine::Image>> keyItems;
  float markSpacing = 64.f;         // reference units between two progress marks
  float keySpacing = 70.f;          // between two key slots
  float floatingMessageTime = 1.f;  // seconds a praise message stays
  auto HandleFields() {
    return std::tie(testButton, tutorialLabel, tutorial, tutorialAnimator, tutorialArrow,
                    giftLevelConfetti, keyCounterAnimation, giftLevelTitle, progressBar,
                    progressItemPrefab, levelTime, floatingMessageLabel, progressItems, keyPrefab,
                    keyItems);
  }

  void Open() override;
  void FillProgressBar();
  // The level timer is hidden on the gift level.
  void ShowLevelTimer(bool show);
  void EnableLevelTimer(bool enabled) { ShowLevelTimer(enabled); }
  void SetLevelTime(float time);
  // The tutorial hint for `direction` with its text; CloseTutorial hides it.
  void ShowTutorial(SwipeDirection direction, const std::string& text);
  void CloseTutorial();
  bool IsTutorialOpen() const { return tutorialShown; }
  // A praise text floating up after a good swipe.
  void ShowFloatingMessage(const std::string& text);
  void UpdateProgressBar(int count);
  void UpdateKeysCount(int count);
  void DisableKeys();

  void OnFrame() override;
  // The key counter animation stops and its object hides.
  void OnDisable() override;

  bool levelTimerShown = true;
  bool tutorialShown = false;
  SwipeDirection tutorialDirection = SwipeDirection::None;
  std::string tutorialText;
  std::string floatingMessage;
  int progress = 0;
  int keysCount = 0;

 private:
  void RebuildKeys();
  // The first `count` slots show a key (UpdateKeysCount also plays the counter's animation).
  void ShowKeySlots(int count);
  void PlayTutorialAnimation();
  float floatingLeft_ = 0.f;  // seconds the praise message still shows
};

}  // namespace lightfoot
