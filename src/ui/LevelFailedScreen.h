#pragma once

#include <string>

#include "ui/UIScreen.h"

namespace lightfoot {

class GameManager;

// A screen registered under the screen manager. Its layout is scene content; the operations
// below are what the game calls on it.
class LevelFailedScreen final : public ScreenOf<LevelFailedScreen> {
 public:
  static constexpr const char* Name = "LevelFailedScreen";

  void Init(GameManager* gameManager) { gameManager_ = gameManager; }
  // Why the level failed, when it was not a hazard ("Clue not collected!").
  void FailedMessage(const std::string& text) { failedMessage = text; }

  std::string failedMessage;

 protected:
  GameManager* gameManager_ = nullptr;
};

}  // namespace lightfoot
