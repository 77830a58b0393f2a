#include "ui/UIManager.h"

#include "ui/GameScreen.h"

namespace lightfoot {

void UIManager::Init(GameData* gameData, GameManager* gameManager, SoundManager* soundManager) {
  gameData_ = gameData;
  gameManager_ = gameManager;
  soundManager_ = soundManager;
}

GameScreen* UIManager::FindGameScreen() const {
  if (GameScreen* screen = gameScreen.Get()) return screen;
  return GetObject().GetComponentInChildren<GameScreen>(true);
}

}  // namespace lightfoot
