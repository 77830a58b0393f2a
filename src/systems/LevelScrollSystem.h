#pragma once

#include <vector>

#include "engine/Handle.h"
#include "engine/Subscription.h"

#include "ecs/FilterField.h"
#include "ecs/Inject.h"
#include "ecs/System.h"

#include "content/Configuration.h"
#include "core/GameState.h"
#include "core/LevelScroll.h"
#include "core/Player.h"

namespace lightfoot {

class GameManager;
class RunState;

// Brings the world to the character: moves every LevelScroll piece along its own -z at the game
// speed, jumps lanes that fell a lane length behind the origin to the far end of the corridor,
// removes debris 30 units behind, and keeps the distance run in the level. Builds the corridor of
// a location when the location changes. Last run-system of the frame.
class LevelScrollSystem final : public ecs::InitSystem,
                                public ecs::RunSystem,
                                public ecs::DestroySystem {
 public:
  explicit LevelScrollSystem(int lanesCountValue = 6, float stepValue = 63.86f);

  // Subscribes to the game manager's state and location changes.
  void Init() override;
  // Once per frame; scrolls only in Play, LevelComplete and the missing-clue failure, while the
  // level is running.
  void Run() override;
  // Removes the subscriptions (the events are class-level and outlive the world).
  void Destroy() override;

  void OnChangeGameState(GameState state, GameState previousState);
  // Replaces every lane (active or not) with lanesCount copies of the location's lane template.
  void OnChangeLocation(Configuration::Location& location);

 private:
  float SpeedByLevel() const;

  ecs::FilterField<Player> playerFilter{this};
  ecs::FilterField<LevelScroll> scrollFilter{this};
  ecs::Inject<GameManager> _gameManager{this};
  ecs::Inject<RunState> _runState{this};

 public:
  int lanesCount;            // lane copies of a location's corridor
  float step;                // length of one lane copy along z, world units
  float journey = 0.f;       // distance scrolled in the current frame
  float speedByLevel = 0.f;  // current scroll speed, units per second

 private:
  // The lane copies made for the current location, converted to entities or not yet: a second
  // change in the frame of the first must remove them too, or two corridors scroll on top of
  // each other.
  std::vector<engine::Handle<engine::SceneObject>> lanes_;
  engine::Subscription stateSubscription_;
  engine::Subscription locationSubscription_;
};

}  // namespace lightfoot
