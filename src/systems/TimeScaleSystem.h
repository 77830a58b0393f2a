#pragma once

#include "ecs/Inject.h"
#include "ecs/System.h"

namespace lightfoot {

class GameManager;

// First run-system of the frame: stops game time while the game is paused, and during play while
// the connection is lost or the tutorial hint waits for the player. It never starts time again;
// the next correct move does that (the obstacle judging).
class TimeScaleSystem final : public ecs::RunSystem {
 public:
  void Run() override;

 private:
  ecs::Inject<GameManager> _gameManager{this};
};

}  // namespace lightfoot
