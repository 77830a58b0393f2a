/*
 * Fills the group with the play systems; movement is added before animation so that its
 * AnimationEvent requests can be played before the one-frame cleanup removes them.
 */
#include "systems/RunSystems.h"

#include "systems/InputSystem.h"
#include "systems/LevelScrollSystem.h"
#include "systems/ObstacleSystem.h"
#include "systems/PlayerAnimationSystem.h"
#include "systems/PlayerMovementSystem.h"
#include "systems/TimeScaleSystem.h"

namespace lightfoot {

void AddRunSystems(ecs::Systems& systems) {
  systems.Add<TimeScaleSystem>();
  systems.Add<InputSystem>(30.f, 0.5f, 0.2f);
  systems.Add<PlayerMovementSystem>();
  systems.Add<PlayerAnimationSystem>();
  systems.Add<ObstacleSystem>();
  systems.Add<LevelScrollSystem>(6, 63.86f);
}

}  // namespace lightfoot
