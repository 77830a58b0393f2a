#pragma once

#include <string>

#include "ui/UIScreen.h"

namespace lightfoot {

class GameData;
class GameManager;

// A screen registered under the screen manager. Its layout is scene content; the operations
// below are what the game calls on it.
class SkinTrialScreen final : public ScreenOf<SkinTrialScreen> {
 public:
  static constexpr const char* Name = "SkinTrialScreen";

  void Init(GameManager* gameManager, GameData* gameData) {
    gameManager_ = gameManager;
    gameData_ = gameData;
  }

 protected:
  GameManager* gameManager_ = nullptr;
  GameData* gameData_ = nullptr;
};

}  // namespace lightfoot
