/*
 * Drives the player's animators, the running sound and the skin model. Each frame Run first plays
 * the queued AnimationEvent requests and then, during Play, matches sound, playback and speed to
 * the clip and to the progress of the snap. Handlers for state, skin and pause changes do their
 * work between those frames. RunState is the link to the obstacle code: resetSnap, set there on a
 * swipe or a passed obstacle, is consumed here, while isMakingTrick is written here from the
 * current clip.
 */
#include "systems/PlayerAnimationSystem.h"

#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/animation/Animator.h"

#include "core/GameManager.h"
#include "core/RunState.h"
#include "objects/SkinGeometry.h"
#include "services/FirebaseManager.h"
#include "services/SoundManager.h"

namespace lightfoot {

namespace {
constexpr int RunningSound = 0;

// The current skin model: the child of the player's root at index 1.
engine::SceneObject* SkinModel(const Player& player) {
  engine::Transform* root = player.transform.Get();
  // Index 1 exists only with at least two children; a player without a model yields null.
  if (!root || root->ChildCount() < 2) return nullptr;
  return &root->GetChild(1)->GetObject();
}
}  // namespace

void PlayerAnimationSystem::Init() {
  stateSubscription_.Subscribe(
      GameManager::OnChangeGameState,
      [this](GameState state, GameState previous) { OnChangeGameState(state, previous); });
  skinSubscription_.Subscribe(GameManager::OnChangeSkin,
                              [this](Configuration::Skin& skin) { OnChangeSkin(skin); });
  pauseSubscription_.Subscribe(GameManager::OnPause, [this](bool pause) { OnPause(pause); });
}

// The handlers hold a pointer to this system, so they must be removed before it goes away.
void PlayerAnimationSystem::Destroy() {
  stateSubscription_.Unsubscribe();
  skinSubscription_.Unsubscribe();
  pauseSubscription_.Unsubscribe();
}

void PlayerAnimationSystem::SetAnimation(Player& player, std::string_view animation,
                                         float /*speed*/) {
  if (engine::Animator* animator = player.animator.Get()) animator->Play(animation);
  if (engine::Animator* shared = player.sharedAnimator.Get()) shared->Play(animation);
}

void PlayerAnimationSystem::SetPlaybackSpeed(engine::Animator* animator, float playbackTime) {
  if (animator) animator->SetFloat("playback", playbackTime);
}

void PlayerAnimationSystem::Run() {
  GameManager& game = *_gameManager;
  RunState& run = *_runState;
  SoundManager* sound = _soundManager.get();

  for (int i = 0; i < playerAnimationFilter.Count(); ++i) {
    const AnimationEvent& request = playerAnimationFilter.Get2(i);
    SetAnimation(playerAnimationFilter.Get1(i), request.animation, request.speed);
    FirebaseManager::SetCustomKey("player_animation", request.animation);
  }

  if (game.State() == GameState::Play) {
    for (int i = 0; i < playerFilter.Count(); ++i) {
      Player& player = playerFilter.Get1(i);
      engine::Animator* animator = player.animator.Get();
      if (animator && sound) {
        // An animator without a current clip counts as running. Comparing with the playing state
        // starts or stops the sound only on a change, not in each frame.
        const bool running = !animator->GetCurrentClip() || animator->CurrentClipName() == "Run";
        const bool playing = sound->IsSoundPlaying(RunningSound);
        if (running && !playing) sound->PlaySound(RunningSound);
        if (!running && playing) sound->StopSound(RunningSound);
      }
      // Until the snap is complete, its progress drives the playback of both animators, for
      // example 0.5 halfway. The reset to Run waits until the path reaches 1, so it does not cut a
      // trick short.
      if (run.pathToAnchor < 1.f) {
        SetPlaybackSpeed(animator, run.pathToAnchor);
        SetPlaybackSpeed(player.sharedAnimator.Get(), run.pathToAnchor);
      } else if (run.resetSnap) {
        run.resetSnap = false;
        SetAnimation(player, "Run");
      }
      // With no clip there is nothing to judge, so the flag keeps its last value.
      if (animator && animator->GetCurrentClip()) {
        const std::string_view clip = animator->CurrentClipName();
        run.isMakingTrick = clip != "Run" && clip != "Idle";
      }
      const float speed = game.Config().unscaledGameSpeed;
      if (animator) animator->SetFloat("speed", speed);
      if (engine::Animator* shared = player.sharedAnimator.Get()) shared->SetFloat("speed", speed);
      // OnPause arms this check. It fires once, when a running player is found in another clip,
      // and then disarms itself.
      if (run.isRunning && checkRunAnimation && animator && animator->CurrentClipName() != "Run") {
        checkRunAnimation = false;
        SetAnimation(player, "Run");
      }
    }
  } else if (sound && sound->IsSoundPlaying(RunningSound)) {
    sound->StopSound(RunningSound);
  }

  // A level lost for a missing clue letter: the character runs on.
  if (run.resetSnap && game.State() == GameState::LevelFailed &&
      run.deathType == TriggerType::None) {
    // Clearing the flag makes this a single restart; otherwise Run would be started anew in each
    // frame of the failed state.
    run.resetSnap = false;
    for (int i = 0; i < playerFilter.Count(); ++i) SetAnimation(playerFilter.Get1(i), "Run");
  }
}

void PlayerAnimationSystem::OnChangeGameState(GameState state, GameState previousState) {
  RunState& run = *_runState;
  // Run updates this flag only during Play, so a trick cut off by the end of play would otherwise
  // leave it set.
  if (previousState == GameState::Play) run.isMakingTrick = false;
  // The model is divided only after a hazard death other than poison. Each other state change
  // passes false.
  const bool divide = state == GameState::LevelFailed && run.deathType != TriggerType::None &&
                      run.deathType != TriggerType::Poison;
  for (int i = 0; i < playerFilter.Count(); ++i) {
    if (engine::SceneObject* model = SkinModel(playerFilter.Get1(i))) {
      if (SkinGeometry* geometry = model->GetComponent<SkinGeometry>()) geometry->Divide(divide);
    }
  }
  if (state == GameState::LevelComplete && !playerFilter.IsEmpty()) {
    SetAnimation(playerFilter.Get1(0), "Run");
  }
}

void PlayerAnimationSystem::OnChangeSkin(const Configuration::Skin& skin) {
  engine::Scene& scene = engine::Engine::Current().GetScene();
  const engine::SceneObject* source = engine::Engine::Current().Templates().Get(skin.prefab.path);
  for (int i = 0; i < playerFilter.Count(); ++i) {
    Player& player = playerFilter.Get1(i);
    engine::Transform* root = player.transform.Get();
    if (!root) continue;
    // Everything but the first child (the body's fixed parts) is the old model.
    while (root->ChildCount() > 1) {
      // Children go from the last down to index 1: with three children, index 2 is removed first,
      // then index 1. The loop relies on ChildCount falling with each detach.
      engine::SceneObject& old = root->GetChild(root->ChildCount() - 1)->GetObject();
      // Detach now so the new model takes index 1 in this frame already.
      old.GetTransform().SetParent(nullptr, false);
      scene.Destroy(&old);
    }
    if (source) {
      engine::SceneObject* model = scene.Instantiate(*source, root);
      // The old animator went with the old model, so the handle must point to the new one before
      // the next request is played.
      player.animator = model->GetComponentInChildren<engine::Animator>(true);
    }
    // Idle is requested through the event instead of played here, so Run applies it to both
    // animators.
    GetWorld().Add<AnimationEvent>(playerFilter.GetEntity(i), AnimationEvent{"Idle", 1.f});
  }
}

void PlayerAnimationSystem::OnPause(bool pause) {
  if (pause) checkRunAnimation = true;
}

}  // namespace lightfoot
