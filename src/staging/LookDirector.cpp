#include "staging/LookDirector.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/StoredSettings.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/animation/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include "core/GameManager.h"
#include "core/RunState.h"
#include "look/AgentFigure.h"
#include "look/LocationLook.h"
#include "look/ScreenShake.h"
#include "look/TimingMarker.h"
#include "objects/ElevatorController.h"
#include "objects/Trigger.h"
#include "systems/ObstacleSystem.h"

namespace lightfoot {

namespace {

// The agent's animator: the skin model is the player root's second child.
engine::Animator* PlayerAnimator() {
  engine::SceneObject* player = engine::Engine::Current().GetScene().FindWithTag("Player");
  if (!player || player->GetTransform().ChildCount() < 2) return nullptr;
  return player->GetTransform().GetChild(1)->GetObject().GetComponentInChildren<engine::Animator>();
}

// The figure on the agent's skin model.
AgentFigure* PlayerFigure() {
  engine::SceneObject* player = engine::Engine::Current().GetScene().FindWithTag("Player");
  if (!player || player->GetTransform().ChildCount() < 2) return nullptr;
  return player->GetTransform().GetChild(1)->GetObject().GetComponent<AgentFigure>();
}

}  // namespace

void LookDirector::OnStart() {
  engine::Scene& scene = engine::Engine::Current().GetScene();
  engine::Engine::Current().GetRenderSettings().renderScale =
      std::clamp(engine::CurrentSettings().GetInt(RenderScaleKey, 100), 50, 100) / 100.f;

  if (engine::SceneObject* zone = scene.Find("TimingZone")) {
    engine::Transform* green = zone->GetTransform().Find("Green");
    engine::Transform* red = zone->GetTransform().Find("Red");
    if (green && red && !zone->GetComponent<TimingMarker>())
      marker_ = TimingMarker::Build(scene, *zone, green->GetObject(), red->GetObject());
  }

  engine::SceneObject* overlay = scene.CreateObject("LookOverlay");
  overlay->AddComponent<engine::RectTransform>()->Stretch();
  overlay->AddComponent<engine::Canvas>();
  engine::SceneObject* flash = scene.CreateObject("Flash", &overlay->GetTransform());
  flash->AddComponent<engine::RectTransform>()->Stretch();
  engine::Image* image = flash->AddComponent<engine::Image>();
  image->color = {1.f, 1.f, 1.f, 0.f};
  image->raycastTarget = false;
  flash->SetActive(false);
  flash_ = image;

  locationSubscription_.Subscribe(GameManager::OnChangeLocation,
                                  [this](Configuration::Location&) { ApplyLocation(); });
  stateSubscription_.Subscribe(GameManager::OnChangeGameState,
                               [this](GameState state, GameState) { OnState(state); });
  swipeSubscription_.Subscribe(ObstacleSystem::OnJudgedSwipe,
                               [this](bool goodTiming, bool nearMiss) {
                                 if (goodTiming) Flash();
                                 if (nearMiss) Shake();
                               });
  hitSubscription_.Subscribe(GameManager::OnHitTrigger, [](Trigger& trigger) {
    if (trigger.type != Trigger::Type::Wall) return;
    if (engine::Animator* animator = PlayerAnimator()) {
      if (animator->HasState("KnockBack")) animator->Play("KnockBack", 0.f);
    }
  });
  ApplyLocation();
}

TimingMarker* LookDirector::Marker() const { return marker_.Get(); }

void LookDirector::ApplyLocation() {
  const GameManager* game = gameManager.Get();
  const Configuration::Location* location = game ? game->Location() : nullptr;
  if (!location || location->id == location_) return;
  location_ = location->id;
  engine::Color floor{0.2f, 0.2f, 0.22f, 1.f}, wall{0.35f, 0.37f, 0.42f, 1.f};
  if (const engine::SceneObject* lane =
          engine::Engine::Current().Templates().Get(location->lane.path)) {
    if (engine::Transform* f = lane->GetTransform().Find("Floor"))
      if (auto* r = f->GetObject().GetComponent<engine::MeshRenderer>()) floor = r->FinalColor();
    if (engine::Transform* w = lane->GetTransform().Find("wallLeft"))
      if (auto* r = w->GetObject().GetComponent<engine::MeshRenderer>()) wall = r->FinalColor();
  }
  const LocationLook look = LocationLook::For(location->id, floor, wall);
  engine::RenderSettings& render = engine::Engine::Current().GetRenderSettings();
  render.fogColor = look.fog;
  render.fogStart = look.fogStart;
  render.fogEnd = look.fogEnd;
  render.ambientLight = look.ambient;
  for (engine::Camera* camera : engine::Engine::Current().GetScene().FindAll<engine::Camera>(true))
    if (!camera->targetTexture) camera->backgroundColor = look.fog;
}

void LookDirector::OnState(GameState state) {
  victoryPending_ = state == GameState::LevelComplete;
  // A split model shows the death that split it: a flame scorches, a camera holds the agent in
  // its light, anything else leaves the pieces.
  AgentFigure::DeathLook death = AgentFigure::DeathLook::Pieces;
  const GameManager* game = gameManager.Get();
  if (const RunState* run = game ? game->runState.Get() : nullptr;
      run && state == GameState::LevelFailed) {
    if (run->deathType == TriggerType::Flamer) death = AgentFigure::DeathLook::Scorched;
    if (run->deathType == TriggerType::Camera) death = AgentFigure::DeathLook::Spotlight;
  }
  if (AgentFigure* figure = PlayerFigure()) figure->ShowDeath(death);
  if (state != GameState::Play && shakeLeft_ > 0.f) {
    shakeLeft_ = 0.f;
    MoveCamera(glm::vec3{0.f});
  }
}

void LookDirector::Flash() {
  flashLeft_ = FlashSeconds;
  if (engine::Image* image = flash_.Get()) image->GetObject().SetActive(true);
}

void LookDirector::Shake() {
  if (!ScreenShake::IsOn()) return;  // the player turned it off
  if (shakeLeft_ <= 0.f) {
    if (engine::Camera* camera = engine::Camera::Main()) {
      shakeBase_ = camera->GetTransform().localPosition;
      shakenPosition_ = shakeBase_;
      shakeOffset_ = glm::vec3{0.f};
    }
  }
  shakeLeft_ = ShakeSeconds;
}

void LookDirector::MoveCamera(glm::vec3 offset) {
  // The shake sits on top of where the camera would be; when something else moved the camera
  // meanwhile, that place is taken over. Ending puts the camera back exactly (no drift).
  if (engine::Camera* camera = engine::Camera::Main()) {
    engine::Transform& transform = camera->GetTransform();
    if (transform.localPosition != shakenPosition_)
      shakeBase_ = transform.localPosition - shakeOffset_;
    transform.localPosition = shakeBase_ + offset;
    shakenPosition_ = transform.localPosition;
  }
  shakeOffset_ = offset;
}

void LookDirector::OnFrame() {
  const float dt = engine::Time::UnscaledDeltaTime();
  if (flashLeft_ > 0.f) {
    flashLeft_ = std::max(0.f, flashLeft_ - dt);
    if (engine::Image* image = flash_.Get()) {
      image->color.a = FlashAlpha * flashLeft_ / FlashSeconds;
      if (flashLeft_ <= 0.f) image->GetObject().SetActive(false);
    }
  }
  if (shakeLeft_ > 0.f) {
    shakeLeft_ = std::max(0.f, shakeLeft_ - dt);
    const float fade = shakeLeft_ / ShakeSeconds;
    const float t = shakeLeft_ * 60.f;
    MoveCamera(shakeLeft_ > 0.f ? glm::vec3{std::sin(t * 1.7f), std::sin(t * 2.3f + 1.f), 0.f} *
                                      (ShakeAmplitude * fade)
                                : glm::vec3{0.f});
  }
  if (victoryPending_) {
    engine::Scene& scene = engine::Engine::Current().GetScene();
    const auto* elevator = scene.FindFirst<ElevatorController>();
    const engine::SceneObject* player = scene.FindWithTag("Player");
    if (elevator && player &&
        std::abs(elevator->GetTransform().Position().z - player->GetTransform().Position().z) <
            1.5f) {
      victoryPending_ = false;
      if (engine::Animator* animator = PlayerAnimator()) animator->Play("Victory");
    }
  }
}

}  // namespace lightfoot
