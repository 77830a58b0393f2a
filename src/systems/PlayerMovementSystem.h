#pragma once

#include <string>

#include "engine/Subscription.h"

#include "ecs/FilterField.h"
#include "ecs/Inject.h"
#include "ecs/System.h"

#include "content/Configuration.h"
#include "content/SwipeDirection.h"
#include "core/GameState.h"
#include "core/Player.h"

namespace lightfoot {

class GameManager;
class RunState;
class SoundManager;
class UIManager;

// Turns an accepted swipe into one of the character's moves and drives every move through its
// phases: Start (wait the move's delay, then go to the move's anchor), Move (hold there), End
// (return to the return point, anchor 4), None (settle on the home position). Third run-system of
// the frame, right after the input classification of the same release.
//
// A swipe is accepted only while the character runs (current clip "Run"), the tutorial panel is
// open when the obstacle has a tutorial, the player is in swipe range (unless jumps out of range
// are allowed) and, during a tutorial, it is the prescribed move. The swipe helper may then put a
// correct move in place of the swiped one; OnSwipe always carries the direction as swiped and is
// raised before the move starts.
class PlayerMovementSystem final : public ecs::InitSystem,
                                   public ecs::RunSystem,
                                   public ecs::DestroySystem {
 public:
  // Subscribes to the game manager's state changes.
  void Init() override;
  // Once per frame in Play: on a frame whose release the input classification measured, the
  // swipe is turned into a move (a rejected swipe also skips the movement step of that frame);
  // then the movement step runs.
  void Run() override;
  // Removes the subscription (the event is class-level and outlives the world).
  void Destroy() override;

  // The movement step: advances every player's move phase by the game clock's frame time.
  void Move();
  // Start: idle at home, at rest. Play (not from Pause): run.
  void OnChangeGameState(GameState state, GameState previousState);
  // Requests the animation (speed 1) on every player entity for the next animation pass.
  void SetAnimation(const std::string& animation);

 private:
  // Whether the player may start a move now (see the class comment).
  bool AcceptsSwipe(const Player& player) const;
  // Lets the swipe helper replace `dir` with a correct or important move.
  void ApplySwipeHelper();

  ecs::FilterField<Player> _filter{this};
  ecs::Inject<GameManager> _gameManager{this};
  ecs::Inject<RunState> _runState{this};
  ecs::Inject<SoundManager> _soundManager{this};
  ecs::Inject<UIManager> _ui{this};

 public:
  SwipeDirection dir = SwipeDirection::None;  // working direction while a swipe becomes a move
  // The move record chosen for the last processed swipe (into the content); null when the lookup
  // failed.
  const Configuration::PlayerMove* move = nullptr;
  std::string currentAnimation;  // the last animation sent by SetAnimation

 private:
  engine::Subscription stateSubscription_;
};

}  // namespace lightfoot
