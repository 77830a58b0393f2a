#pragma once

#include <string>

#include "ui/UIScreen.h"

namespace lightfoot {

class GameManager;

// A screen registered under the screen manager. Its layout is scene content; the operations
// below are what the game calls on it.
class BonusCaseScreen final : public ScreenOf<BonusCaseScreen> {
 public:
  static constexpr const char* Name = "BonusCaseScreen";

  void Init(GameManager* gameManager) { gameManager_ = gameManager; }
  void UpdateKeys(int keys) { shownKeys = keys; }

  void RefreshMoney(int money) { shownMoney = money; }
  // The extra-keys offer (for a rewarded advertisement), or the end of the game.
  void ShowGetMoreKeys() { moreKeysOffered = true; }
  void Continue() { finished = true; }

  int shownKeys = 0;
  int shownMoney = 0;
  bool moreKeysOffered = false;
  bool finished = false;

 protected:
  GameManager* gameManager_ = nullptr;
};

}  // namespace lightfoot
