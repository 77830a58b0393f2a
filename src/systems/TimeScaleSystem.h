#pragma once

#include "ecs/Inject.h"
#include "ecs/System.h"

namespace lightfoot {

class GameManager;
class RunState;

// First run-system of the frame: stops game time while the game is paused, and during play while
// the connection is lost or the tutorial hint waits for the player. It starts time again only when
// the connection that it stopped time for comes back (and no hint holds the game); after a hint
// or a pause the next correct move does that (the obstacle judging).
class TimeScaleSystem final : public ecs::RunSystem {
 public:
  void Run() override;

 private:
  ecs::Inject<GameManager> _gameManager{this};
  ecs::Inject<RunState> _runState{this};
  bool stoppedForConnection_ = false;
};

}  // namespace lightfoot
