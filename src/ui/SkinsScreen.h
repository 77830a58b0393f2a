#pragma once

#include <string>

#include "ui/UIScreen.h"

namespace lightfoot {

class GameData;
class GameManager;

// A screen registered under the screen manager. Its layout is scene content; the operations
// below are what the game calls on it.
class SkinsScreen final : public ScreenOf<SkinsScreen> {
 public:
  static constexpr const char* Name = "SkinsScreen";

  void Init(GameManager* gameManager, GameData* gameData) {
    gameManager_ = gameManager;
    gameData_ = gameData;
  }
  // True while a skin is being unlocked (the screen must not close then).
  bool IsUnlocking = false;

 protected:
  GameManager* gameManager_ = nullptr;
  GameData* gameData_ = nullptr;
};

}  // namespace lightfoot
