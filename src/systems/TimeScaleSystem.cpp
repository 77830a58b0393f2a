#include "systems/TimeScaleSystem.h"

#include "engine/Time.h"

#include "core/GameManager.h"

namespace lightfoot {

void TimeScaleSystem::Run() {
  GameManager& manager = *_gameManager;
  const GameState state = manager.State();
  if (state == GameState::Pause) {
    engine::Time::SetTimeScale(0.f);
  } else if (!manager.InternetConnection() || manager.isTutorial) {
    if (state == GameState::Play) engine::Time::SetTimeScale(0.f);
  } else if (state != GameState::Play) {
    manager.isSlowMotion = false;
  }
}

}  // namespace lightfoot
