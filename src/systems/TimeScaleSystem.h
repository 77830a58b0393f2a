#pragma once

#include "engine/Subscription.h"

#include "ecs/Inject.h"
#include "ecs/System.h"

#include "core/GameState.h"

namespace lightfoot {

class GameManager;
class RunState;

// First run-system of the frame: stops game time while the game is paused, and during play while
// the connection is lost or the tutorial hint waits for the player. In play it starts time again
// only when the connection that it stopped time for comes back (and no hint holds the game);
// after a hint the next correct move does that (the obstacle judging). A stop belongs to the
// level it was made in: whatever state the game leaves play for (a restart, the menu, the end of
// the level) starts with time running, so no menu wait and no next level inherits the stop.
class TimeScaleSystem final : public ecs::InitSystem,
                              public ecs::RunSystem,
                              public ecs::DestroySystem {
 public:
  void Init() override;
  void Run() override;
  void Destroy() override;

 private:
  void OnChangeGameState(GameState state);

  ecs::Inject<GameManager> _gameManager{this};
  ecs::Inject<RunState> _runState{this};
  bool stoppedForConnection_ = false;
  engine::Subscription stateSubscription_;
};

}  // namespace lightfoot
