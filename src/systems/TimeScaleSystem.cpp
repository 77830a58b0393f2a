#include "systems/TimeScaleSystem.h"

#include "engine/Time.h"

#include "core/GameManager.h"
#include "core/RunState.h"

namespace lightfoot {

void TimeScaleSystem::Init() {
  stateSubscription_.Subscribe(GameManager::OnChangeGameState,
                               [this](GameState state, GameState) { OnChangeGameState(state); });
}

void TimeScaleSystem::Destroy() { stateSubscription_.Unsubscribe(); }

void TimeScaleSystem::OnChangeGameState(GameState state) {
  if (state == GameState::Play || state == GameState::Pause) return;
  engine::Time::SetTimeScale(1.f);
  stoppedForConnection_ = false;
}

void TimeScaleSystem::Run() {
  GameManager& manager = *_gameManager;
  RunState& run = *_runState;
  const GameState state = manager.State();
  if (state == GameState::Pause) {
    engine::Time::SetTimeScale(0.f);
  } else if (!manager.InternetConnection() || run.isTutorial) {
    if (state == GameState::Play) {
      engine::Time::SetTimeScale(0.f);
      if (!manager.InternetConnection()) stoppedForConnection_ = true;
    }
  } else {
    // Time stopped for a lost connection runs again when it returns: waiting for the next
    // correct move would freeze the level for good when the loss came before the swipe window.
    if (stoppedForConnection_ && state == GameState::Play) engine::Time::SetTimeScale(1.f);
    stoppedForConnection_ = false;
    if (state != GameState::Play) run.isSlowMotion = false;
  }
}

}  // namespace lightfoot
