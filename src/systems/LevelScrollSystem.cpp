/*
 * Moves the scrolling pieces towards the player by one shared distance per frame and recycles or
 * removes those that have gone by. Run works out the speed, adds the frame's distance to the
 * players' journey, mirrors it in RunState, then shifts each piece and treats it by type. Two game
 * manager events feed it: Start resets the journey, and a location change swaps the corridor for
 * fresh lane copies. Init must come before those events can arrive, and Destroy ends them.
 */
#include "systems/LevelScrollSystem.h"

#include <glm/vec3.hpp>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"

#include "core/GameManager.h"
#include "core/RunState.h"

namespace lightfoot {

namespace {
// Debris farther behind the origin than this is removed.
constexpr float DebrisLimit = -30.f;
}  // namespace

LevelScrollSystem::LevelScrollSystem(int lanesCountValue, float stepValue)
    : lanesCount(lanesCountValue), step(stepValue) {}

void LevelScrollSystem::Init() {
  // Both callbacks capture this, so Destroy has to drop them before the system goes away.
  stateSubscription_.Subscribe(
      GameManager::OnChangeGameState,
      [this](GameState state, GameState previous) { OnChangeGameState(state, previous); });
  locationSubscription_.Subscribe(
      GameManager::OnChangeLocation,
      [this](Configuration::Location& location) { OnChangeLocation(location); });
}

void LevelScrollSystem::Destroy() {
  stateSubscription_.Unsubscribe();
  locationSubscription_.Unsubscribe();
}

float LevelScrollSystem::SpeedByLevel() const {
  return _gameManager->Config().GameSpeed() * _gameManager->GetLevelSpeed() *
         _runState->speedFactor;
}

void LevelScrollSystem::Run() {
  GameManager& manager = *_gameManager;
  RunState& run = *_runState;
  const GameState state = manager.State();
  const bool scrollingState = state == GameState::Play || state == GameState::LevelComplete ||
                              state == GameState::LevelFailed;
  // A death by a hazard stops the corridor at once; the missing-clue failure keeps it running.
  if (!scrollingState || !run.isRunning ||
      (state == GameState::LevelFailed && run.deathType != TriggerType::None)) {
    return;
  }

  // Worked out anew each frame because the run's speed factor can change during a level.
  speedByLevel = SpeedByLevel();
  const float dt = engine::Time::DeltaTime();
  for (auto [entity, player] : playerFilter) {
    player.journeyLength += dt * speedByLevel;
    player.speedPerSecond = speedByLevel;
    run.journey = player.journeyLength;
    run.pathPerSec = player.speedPerSecond;
  }

  // This is the distance of one frame, while the player's journeyLength above adds up over the
  // level.
  journey = dt * speedByLevel;
  const float wrapDistance = step * static_cast<float>(lanesCount);
  engine::Scene& scene = engine::Engine::Current().GetScene();
  for (auto [entity, scroll] : scrollFilter) {
    engine::Transform* transform = scroll.transform.Get();
    if (!transform) {
      // Destroyed elsewhere; the entity goes on the next pass.
      GetWorld().DelEntity(entity);
      continue;
    }
    // Inactive pieces stand still, yet the wrap and removal checks below still apply to them.
    if (transform->GetObject().ActiveInHierarchy()) {
      transform->Translate(glm::vec3(0.f, 0.f, -journey));
    }
    if (scroll.type == ComponentType::Lane) {
      glm::vec3 position = transform->Position();
      // Adding the whole corridor length keeps the overshoot, so lanes stay evenly spaced. With
      // the defaults the corridor is 6 * 63.86 = 383.16 long, and a lane at -64 lands at 319.16,
      // not at a fixed end point.
      if (position.z <= -step) {
        position.z += wrapDistance;
        transform->SetPosition(position);
      }
    } else if (scroll.type == ComponentType::Frags || scroll.type == ComponentType::Particles) {
      if (transform->Position().z <= DebrisLimit) {
        scene.Destroy(&transform->GetObject());
        GetWorld().DelEntity(entity);
      }
    }
  }
}

void LevelScrollSystem::OnChangeGameState(GameState state, GameState /*previousState*/) {
  if (state != GameState::Start) return;
  speedByLevel = SpeedByLevel();
  for (auto [entity, player] : playerFilter) player.journeyLength = 0.f;
}

void LevelScrollSystem::OnChangeLocation(Configuration::Location& location) {
  engine::Engine& engine = engine::Engine::Current();
  engine::Scene& scene = engine.GetScene();
  for (auto [entity, scroll] : scrollFilter) {
    if (scroll.type != ComponentType::Lane) continue;
    if (engine::Transform* transform = scroll.transform.Get()) {
      scene.Destroy(&transform->GetObject());
    }
    GetWorld().DelEntity(entity);
  }
  // The loop above reaches just the lanes that have an entity; the handles cover copies that were
  // not converted yet.
  for (engine::Handle<engine::SceneObject>& made : lanes_) scene.Destroy(made.Get());
  lanes_.clear();

  const engine::SceneObject* lane = engine.Templates().Get(location.lane.path);
  if (!lane) {
    engine::Log::Warning("Lane {0} not found!", location.lane.path);
    return;
  }
  engine::Transform* parent = &_gameManager->GetTransform();
  const glm::vec3 origin = lane->GetTransform().Position();
  for (int m = 0; m < lanesCount; ++m) {
    engine::SceneObject* copy = scene.Instantiate(*lane, parent);
    // Copies line up one step apart from the template's own position: with the default step, copy
    // 2 stands 127.72 farther along z.
    copy->GetTransform().SetPosition(origin + glm::vec3(0.f, 0.f, step * static_cast<float>(m)));
    lanes_.emplace_back(copy);
  }
}

}  // namespace lightfoot
