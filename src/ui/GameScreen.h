#pragma once

#include <string>

#include "core/SwipeDirection.h"
#include "ui/UIScreen.h"

namespace lightfoot {

class GameManager;

// A screen registered under the screen manager. Its layout is scene content; the operations
// below are what the game calls on it.
class GameScreen final : public ScreenOf<GameScreen> {
 public:
  static constexpr const char* Name = "GameScreen";

  void Init(GameManager* gameManager) { gameManager_ = gameManager; }
  // The level timer is hidden on the gift level.
  void ShowLevelTimer(bool show) { levelTimerShown = show; }
  // The tutorial hint for `direction` with its text; CloseTutorial hides it.
  void ShowTutorial(SwipeDirection direction, const std::string& text) {
    tutorialShown = true;
    tutorialDirection = direction;
    tutorialText = text;
  }
  void CloseTutorial() { tutorialShown = false; }
  bool IsTutorialOpen() const { return tutorialShown; }
  // A praise text floating up after a good swipe.
  void ShowFloatingMessage(const std::string& text) { floatingMessage = text; }
  void UpdateProgressBar(int count) { progress = count; }
  void UpdateKeysCount(int count) { keysCount = count; }

  bool levelTimerShown = true;
  bool tutorialShown = false;
  SwipeDirection tutorialDirection = SwipeDirection::None;
  std::string tutorialText;
  std::string floatingMessage;
  int progress = 0;
  int keysCount = 0;

 protected:
  GameManager* gameManager_ = nullptr;
};

}  // namespace lightfoot
