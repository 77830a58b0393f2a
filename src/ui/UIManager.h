#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"

namespace lightfoot {

class GameData;
class GameManager;
class GameScreen;
class SoundManager;

// The screen manager: opens and closes the game's screens and follows the game state. This is
// the part the game core talks to; the screens themselves register under it.
class UIManager final : public engine::ComponentOf<UIManager> {
 public:
  engine::Handle<GameScreen> gameScreen;  // the in-level screen, set with the scene

  void Init(GameData* gameData, GameManager* gameManager, SoundManager* soundManager);

  GameScreen* FindGameScreen() const;
  bool IsBonusCaseScreenOpen() const { return bonusCaseScreenOpen; }
  void UpdateBonusCaseKeys(int keys) { bonusCaseKeys = keys; }
  void RefreshMoney(int money) { shownMoney = money; }
  // Shows the connection screen (remembering the open screens) or hides it again.
  void ShowConnectionScreen(bool show) { connectionScreenShown = show; }
  bool IsConnectionScreenShown() const { return connectionScreenShown; }

  bool bonusCaseScreenOpen = false;
  int bonusCaseKeys = 0;
  int shownMoney = 0;

 private:
  bool connectionScreenShown = false;
  GameData* gameData_ = nullptr;
  GameManager* gameManager_ = nullptr;
  SoundManager* soundManager_ = nullptr;
};

}  // namespace lightfoot
