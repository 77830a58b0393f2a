#include "systems/PlayerMovementSystem.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/animation/Animator.h"

#include "core/AnimationEvent.h"
#include "core/GameManager.h"
#include "core/RunState.h"
#include "services/SoundManager.h"
#include "ui/GameScreen.h"
#include "ui/UIManager.h"
#include "util/Extensions.h"

namespace lightfoot {

namespace {

// The anchor every move returns to.
constexpr std::size_t ReturnAnchor = 4;
// A move reaches its anchor within this distance, and the return point within the second.
constexpr float AnchorReach = 0.1f;
constexpr float ReturnReach = 0.3f;
// Effect-channel sounds: the running sound and the move sound.
constexpr int RunSound = 0;
constexpr int MoveSound = 1;

bool Contains(const std::vector<SwipeDirection>& list, SwipeDirection direction) {
  return std::find(list.begin(), list.end(), direction) != list.end();
}

const Configuration::RelatedDirection* FindRelated(const Configuration& config,
                                                   SwipeDirection direction) {
  for (const auto& entry : config.relatedDirections) {
    if (entry.direction == direction) return &entry;
  }
  return nullptr;
}

const Configuration::PlayerMove* FindMove(const Configuration& config, SwipeDirection direction) {
  for (const auto& record : config.playerMoves) {
    if (record.direction == direction) return &record;
  }
  return nullptr;
}

// The world position of an anchor, or `fallback` when the content lacks it.
glm::vec3 AnchorPosition(const Player& player, std::size_t index, glm::vec3 fallback) {
  if (index < player.anchors.size()) {
    if (const engine::Transform* anchor = player.anchors[index].Get()) return anchor->Position();
  }
  return fallback;
}

// Moves the local position towards `target` by the fraction k (clamped to 0..1).
void Approach(engine::Transform& transform, glm::vec3 target, float k) {
  transform.localPosition += (target - transform.localPosition) * std::clamp(k, 0.f, 1.f);
}

// A move is playing unless the first current clip of layer 0 is the run.
bool IsRunning(const engine::Animator* animator) {
  return animator && animator->CurrentClipName(0) == "Run";
}

}  // namespace

void PlayerMovementSystem::Init() {
  stateSubscription_.Subscribe(
      GameManager::OnChangeGameState,
      [this](GameState state, GameState previous) { OnChangeGameState(state, previous); });
}

void PlayerMovementSystem::Destroy() { stateSubscription_.Unsubscribe(); }

bool PlayerMovementSystem::AcceptsSwipe(const Player& player) const {
  const GameManager& manager = *_gameManager;
  const RunState& run = *_runState;
  if (!IsRunning(player.animator.Get())) return false;
  if (manager.ObstacleHasTutorial) {
    const GameScreen* screen = _ui ? _ui->GetScreen<GameScreen>() : nullptr;
    if (!screen || !screen->tutorialShown) return false;
  }
  if (!manager.Config().allowJumpOutOfRange && !player.isInSwipeRange) return false;
  if (run.isTutorial && player.direction != run.tutorialMove) return false;
  return true;
}

void PlayerMovementSystem::ApplySwipeHelper() {
  GameManager& manager = *_gameManager;
  RunState& run = *_runState;
  const Configuration& config = manager.Config();
  // The content gives every direction an entry; without one the swipe stays as it is.
  const Configuration::RelatedDirection* entry = FindRelated(config, dir);
  if (!entry) return;
  const SwipeDirection important =
      Contains(entry->related, run.importantMove) ? run.importantMove : SwipeDirection::None;

  // 0 to 100 inclusive: a chance of 0 still corrects one swipe in 101.
  if (Extensions::Range(0, 101) > config.correctSwipeChance) return;

  if (important != SwipeDirection::None) {
    dir = important;
  } else if (!Contains(run.correctMoves, dir)) {
    // The shuffled order stays for every later reader of the correct moves.
    Extensions::Shuffle(run.correctMoves);
    for (SwipeDirection related : entry->related) {
      if (!Contains(run.correctMoves, related)) continue;
      engine::Log::Info("Swipe helper: {0} => {1}", SwipeDirectionName(dir),
                        SwipeDirectionName(related));
      dir = related;
    }
  }
}

void PlayerMovementSystem::Run() {
  GameManager& manager = *_gameManager;
  if (manager.State() != GameState::Play) return;
  // Only a release that the input classification measured in this frame is a swipe. It skips a
  // release in the frame of its own press and every release while the connection is lost; the
  // player's direction then still holds the previous swipe, which must not be replayed.
  const bool measuredRelease = engine::Input::GetPointerUp() && !engine::Input::GetPointerDown() &&
                               manager.InternetConnection();
  if (!measuredRelease) {
    Move();
    return;
  }

  for (auto [entity, player] : _filter) {
    if (player.direction == SwipeDirection::None) continue;
    // A rejected swipe ends the frame's work, movement step included.
    if (!AcceptsSwipe(player)) return;

    dir = player.direction;
    ApplySwipeHelper();

    move = FindMove(manager.Config(), dir);
    if (!move) {
      engine::Log::Warning("Move {0} not found!", SwipeDirectionName(player.direction));
      break;
    }

    // Subscribers (the obstacle judging) see the swiped direction before the move starts.
    GameManager::OnSwipe.Invoke(player.direction);

    const glm::vec3 here =
        player.transform ? player.transform->localPosition : manager.Config().mainAnchor;
    player.move = *move;
    player.anchor = AnchorPosition(player, static_cast<std::size_t>(move->direction), here);
    player.moveTime = move->duration;
    player.moveDelayTime = move->delay;
    player.moveState = MoveState::Start;

    GetWorld().Add<AnimationEvent>(entity, AnimationEvent{move->animation, move->animationSpeed});

    if (SoundManager* sound = _soundManager.get()) {
      sound->StopSound(RunSound);
      sound->PlaySound(MoveSound);
    }
  }

  Move();
}

void PlayerMovementSystem::Move() {
  const Configuration& config = _gameManager->Config();
  const bool anchored = config.characterMotionMode == CharactersAnimationMode::Anchored;
  const float dt = engine::Time::DeltaTime();

  for (auto [entity, player] : _filter) {
    engine::Transform* transform = player.transform.Get();
    if (!transform) continue;

    switch (player.moveState) {
      case MoveState::None:
        if (anchored) Approach(*transform, config.mainAnchor, dt);
        break;
      case MoveState::Start:
        player.moveDelayTime -= dt;
        if (player.moveDelayTime <= 0.f && anchored) {
          Approach(*transform, player.anchor, player.move.moveSpeed * dt);
        }
        if (glm::distance(transform->localPosition, player.anchor) <= AnchorReach) {
          player.moveState = MoveState::Move;
        }
        break;
      case MoveState::Move:
        player.moveTime -= dt;
        if (player.moveTime <= 0.f) player.moveState = MoveState::End;
        break;
      case MoveState::End: {
        const glm::vec3 returnPoint = AnchorPosition(player, ReturnAnchor, config.mainAnchor);
        if (anchored) Approach(*transform, returnPoint, player.move.returnSpeed * dt);
        if (glm::distance(transform->localPosition, returnPoint) <= ReturnReach) {
          player.moveState = MoveState::None;
        }
        break;
      }
    }
  }
}

void PlayerMovementSystem::OnChangeGameState(GameState state, GameState previousState) {
  if (state == GameState::Start) {
    SetAnimation("Idle");
    const glm::vec3 home = _gameManager->Config().mainAnchor;
    for (auto [entity, player] : _filter) {
      if (engine::Transform* transform = player.transform.Get()) transform->localPosition = home;
      player.moveState = MoveState::None;
    }
  } else if (state == GameState::Play && previousState != GameState::Pause) {
    SetAnimation("Run");
  }
}

void PlayerMovementSystem::SetAnimation(const std::string& animation) {
  currentAnimation = animation;
  for (auto [entity, player] : _filter) {
    GetWorld().Add<AnimationEvent>(entity, AnimationEvent{animation, 1.f});
  }
}

}  // namespace lightfoot
