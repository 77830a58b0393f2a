#pragma once

#include <string>

#include "ui/UIScreen.h"

namespace lightfoot {

class GameData;
class GameManager;

// A screen registered under the screen manager. Its layout is scene content; the operations
// below are what the game calls on it.
class LevelCompleteScreen final : public ScreenOf<LevelCompleteScreen> {
 public:
  static constexpr const char* Name = "LevelCompleteScreen";

  void Init(GameManager* gameManager, GameData* gameData) {
    gameManager_ = gameManager;
    gameData_ = gameData;
  }
  // The reward of the level just completed, paid through the multiplier bar.
  void SetLevelReward(int reward) { levelReward = reward; }
  // The money counter follows the player's money.
  void RefreshMoney(int money) { shownMoney = money; }

  int levelReward = 0;
  int shownMoney = 0;

 protected:
  GameManager* gameManager_ = nullptr;
  GameData* gameData_ = nullptr;
};

}  // namespace lightfoot
