#pragma once

#include <string_view>

#include "engine/Subscription.h"

#include "ecs/FilterField.h"
#include "ecs/Inject.h"
#include "ecs/System.h"

#include "core/AnimationEvent.h"
#include "core/GameState.h"
#include "core/Player.h"

namespace engine {
class Animator;
}

namespace lightfoot {

class GameManager;
class RunState;
class SoundManager;

// Fourth run-system: plays the character's animations requested through AnimationEvent, keeps
// the running sound in step with the running clip, drives the "speed" and "playback" parameters,
// tells the game whether a move clip plays (isMakingTrick), splits the model on hazard deaths and
// swaps the model on skin changes.
class PlayerAnimationSystem final : public ecs::InitSystem,
                                    public ecs::RunSystem,
                                    public ecs::DestroySystem {
 public:
  void Init() override;
  void Run() override;
  void Destroy() override;

  // Plays `animation` on the player's animator and shared animator, each when present; the
  // speed is carried but not used for playback.
  static void SetAnimation(Player& player, std::string_view animation, float speed = 1.f);
  static void SetPlaybackSpeed(engine::Animator* animator, float playbackTime);

 private:
  void OnChangeGameState(GameState state, GameState previousState);
  void OnChangeSkin(const Configuration::Skin& skin);
  void OnPause(bool pause);

  ecs::FilterField<Player> playerFilter{this};
  ecs::FilterField<Player, AnimationEvent> playerAnimationFilter{this};
  ecs::Inject<GameManager> _gameManager{this};
  ecs::Inject<RunState> _runState{this};
  ecs::Inject<SoundManager> _soundManager{this};
  bool checkRunAnimation = false;  // armed by an app pause; puts a running character back to "Run"

  engine::Subscription stateSubscription_;
  engine::Subscription skinSubscription_;
  engine::Subscription pauseSubscription_;
};

}  // namespace lightfoot
