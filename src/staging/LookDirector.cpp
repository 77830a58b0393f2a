/*
 * Adds the visual feedback around a run: screen flashes, camera shake and follow, a hit-stop on
 * death, near-miss warnings, the location's colours and fog, and the victory animation. OnStart
 * builds the overlay, marker and spark and subscribes to the game's events; the handlers largely
 * set timers and flags, which OnFrame then plays out. Shake and follow are gathered as offsets and
 * applied in PlaceCameras, so that they can be taken back. Reduced motion weakens the flashes and
 * turns off the shake and the hit-stop.
 */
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
#include "look/FloorShadows.h"
#include "look/LocationLook.h"
#include "look/LookEffects.h"
#include "look/ReducedMotion.h"
#include "look/ScreenShake.h"
#include "look/SwipeSpark.h"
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
  // Looked up anew on each call, because a skin change brings a new model with a figure of its
  // own.
  engine::SceneObject* player = engine::Engine::Current().GetScene().FindWithTag("Player");
  if (!player || player->GetTransform().ChildCount() < 2) return nullptr;
  return player->GetTransform().GetChild(1)->GetObject().GetComponent<AgentFigure>();
}

}  // namespace

void LookDirector::OnStart() {
  engine::Scene& scene = engine::Engine::Current().GetScene();
  // The stored percentage is limited to 50 to 100: 75 gives a scale of 0.75, 30 gives 0.5, and a
  // missing key gives 1.
  engine::Engine::Current().GetRenderSettings().renderScale =
      std::clamp(engine::CurrentSettings().GetInt(RenderScaleKey, 100), 50, 100) / 100.f;

  if (engine::SceneObject* zone = scene.Find("TimingZone")) {
    engine::Transform* green = zone->GetTransform().Find("Green");
    engine::Transform* red = zone->GetTransform().Find("Red");
    // Built only when both coloured parts exist and the zone has no marker yet; otherwise marker_
    // stays empty and OnFrame skips it.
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
  // The image covers the whole screen, so it must not catch the taps meant for what lies beneath.
  image->raycastTarget = false;
  flash->SetActive(false);
  flash_ = image;
  spark_ = SwipeSpark::Build(scene);

  // The game camera: nothing going by it is drawn, and it follows the agent's side steps.
  if (engine::Camera* camera = engine::Camera::Main()) {
    mainCamera_ = camera;
    camera->clearance = CameraClearance;
    main_.camera = &camera->GetTransform();
    // Place compares the camera with these to notice when something else has moved it, so both
    // start at its present position.
    main_.home = main_.placed = camera->GetTransform().localPosition;
  }
  if (engine::SceneObject* player = scene.FindWithTag("Player")) {
    player_ = &player->GetTransform();
    // The starting place is the reference for later frames: FollowAgent measures side steps from
    // this x, and the figure is kept above this height.
    agentHomeX_ = player->GetTransform().Position().x;
    floorY_ = player->GetTransform().Position().y;
    auto* shadow = scene.CreateObject("AgentShadow")->AddComponent<BlobShadow>();
    shadow->follow = &player->GetTransform();
    shadow->radius = 0.48f;
  }

  locationSubscription_.Subscribe(GameManager::OnChangeLocation,
                                  [this](Configuration::Location&) { ApplyLocation(); });
  stateSubscription_.Subscribe(GameManager::OnChangeGameState,
                               [this](GameState state, GameState) { OnState(state); });
  swipeSubscription_.Subscribe(ObstacleSystem::OnJudgedSwipe,
                               [this](bool goodTiming, bool nearMiss) {
                                 if (goodTiming) {
                                   Flash();
                                   const engine::Transform* player = player_.Get();
                                   if (SwipeSpark* spark = spark_.Get(); spark && player)
                                     spark->Play(player->Position(), ReducedMotion::IsOn());
                                 }
                                 if (nearMiss) Shake();
                               });
  hitSubscription_.Subscribe(GameManager::OnHitTrigger, [](Trigger& trigger) {
    if (trigger.type != Trigger::Type::Wall) return;
    if (engine::Animator* animator = PlayerAnimator()) {
      // The state is asked for first, so an animator without it keeps playing what it has.
      if (animator->HasState("KnockBack")) animator->Play("KnockBack", 0.f);
    }
  });
  // A location chosen before the subscription above would otherwise be missed. ApplyLocation
  // returns at once when there is none yet or it is already applied.
  ApplyLocation();
}

TimingMarker* LookDirector::Marker() const { return marker_.Get(); }
SwipeSpark* LookDirector::Spark() const { return spark_.Get(); }

void LookDirector::ApplyLocation() {
  const GameManager* game = gameManager.Get();
  const Configuration::Location* location = game ? game->Location() : nullptr;
  if (!location || location->id == location_) return;
  location_ = location->id;
  // Fallback colours for a lane template that is missing or lacks one of the two parts.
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
  for (engine::Camera* camera :
       engine::Engine::Current().GetScene().FindAll<engine::Camera>(true)) {
    // Cameras that draw into a texture keep their own background; the others take the fog's
    // colour, so distant geometry fades into it.
    if (camera->targetTexture) continue;
    camera->backgroundColor = look.fog;
    camera->backgroundTop = look.skyTop;
  }
}

void LookDirector::OnState(GameState state) {
  // OnFrame plays the victory once the agent is near the elevator; a change to another state
  // before that cancels it.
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
  // Called on each state change, not just on a failure, so a scorched or spotlit figure returns to
  // the default look when the next state comes.
  if (AgentFigure* figure = PlayerFigure()) figure->ShowDeath(death);
  // A failed level whose run records no death type is not treated as a death. If there is no run
  // state to ask, the failure counts as one.
  const bool died =
      state == GameState::LevelFailed &&
      (!game || !game->runState.Get() || game->runState.Get()->deathType != TriggerType::None);
  // Must come before Death below, which starts a shake of its own that this would otherwise wipe
  // out.
  if (state != GameState::Play && shakeLeft_ > 0.f) {
    shakeLeft_ = 0.f;
    shakeOffset_ = glm::vec3{0.f};
  }
  if (state == GameState::Start) {
    // Beams that have already flashed may flash again in the new run.
    missedBeams_.clear();
    follow_ = 0.f;
  }
  if (died) Death();
}

void LookDirector::Death() {
  const bool reduced = ReducedMotion::IsOn();
  // The frame of the hit is drawn, then held: the hold starts with the next frame.
  if (!reduced) holdPending_ = true;
  StartFlash(DeathFlashSeconds, reduced ? DeathFlashAlpha * 0.4f : DeathFlashAlpha,
             engine::Color::White());
  if (!reduced && ScreenShake::IsOn()) StartShake(DeathShakeAmplitude);
}

void LookDirector::Flash() {
  StartFlash(FlashSeconds, ReducedMotion::IsOn() ? FlashAlpha * 0.5f : FlashAlpha,
             engine::Color::White());
}

void LookDirector::StartFlash(float seconds, float alpha, engine::Color color) {
  // A new flash replaces a running one. The length is the divisor of the fade in OnFrame, so it
  // must be greater than zero.
  flashSeconds_ = seconds;
  flashAlpha_ = alpha;
  flashLeft_ = seconds;
  if (engine::Image* image = flash_.Get()) {
    image->color = {color.r, color.g, color.b, alpha};
    image->GetObject().SetActive(true);
  }
}

void LookDirector::Shake() { StartShake(ShakeAmplitude); }

void LookDirector::StartShake(float amplitude) {
  if (!ScreenShake::IsOn() || ReducedMotion::IsOn()) return;  // the player turned it off
  // A weaker shake does not soften one still running, but it restarts the timer: 0.1 arriving
  // during 0.3 continues at 0.3. Once the timer has run out, the old amplitude no longer counts.
  shakeAmplitude_ = std::max(amplitude, shakeLeft_ > 0.f ? shakeAmplitude_ : 0.f);
  shakeLeft_ = ShakeSeconds;
}

void LookDirector::Placement::Place(glm::vec3 wanted) {
  engine::Transform* transform = camera.Get();
  if (!transform) return;
  // The look's offset sits on top of where the camera would be; when something else moved the
  // camera meanwhile, that place is taken over. A zero offset puts it back exactly.
  if (transform->localPosition != placed) home = transform->localPosition - offset;
  if (wanted == offset && transform->localPosition == placed) return;
  transform->localPosition = home + wanted;
  // Read back from the transform, so that the next comparison is with the value it really holds.
  placed = transform->localPosition;
  offset = wanted;
}

void LookDirector::FollowAgent(float dt) {
  const engine::Transform* player = player_.Get();
  if (!player) return;
  const float wanted = FollowShare * (player->Position().x - agentHomeX_);
  // Covers a share of the remaining distance per frame; the limit of 1 keeps a long frame from
  // overshooting.
  follow_ += (wanted - follow_) * std::min(1.f, dt * FollowRate);
  // Snapping the last bit lets the offset settle, so Place can then return without writing to the
  // transform.
  if (std::abs(wanted - follow_) < 1e-4f) follow_ = wanted;
}

void LookDirector::RefreshLookups() {
  const engine::Scene& scene = engine::Engine::Current().GetScene();
  const size_t count = scene.ObjectCount();
  const engine::ObjectId newest = count ? scene.ObjectAt(count - 1)->Id() : engine::ObjectId{};
  // Searching the whole scene is left to frames in which its object list changed. The last
  // object's id is compared as well, because one object removed and another appended leaves the
  // count the same.
  if (count == lookups_.objects && newest == lookups_.newest) return;
  lookups_.objects = count;
  lookups_.newest = newest;
  lookups_.glows.clear();
  for (LaserGlow* glow : scene.FindAll<LaserGlow>(true)) lookups_.glows.emplace_back(glow);
  lookups_.cameras.clear();
  for (engine::Camera* camera : scene.FindAll<engine::Camera>(true))
    lookups_.cameras.emplace_back(camera);
}

// What engine::Camera::Main gives (the live camera that draws to the screen with the lowest
// depth), from the cameras looked up.
engine::Camera* LookDirector::LiveCamera() const {
  engine::Camera* best = nullptr;
  for (const auto& handle : lookups_.cameras) {
    engine::Camera* camera = handle.Get();
    if (!camera || !camera->IsLive() || camera->targetTexture) continue;
    // On equal depth the camera found first stays.
    if (!best || camera->depth < best->depth) best = camera;
  }
  return best;
}

void LookDirector::PlaceCameras() {
  engine::Camera* live = LiveCamera();
  const bool mainLive = live && live == mainCamera_.Get();
  // The follow offset is kept on the main camera even while another one is live, but the shake
  // goes to the live camera alone.
  main_.Place(glm::vec3{follow_, 0.f, 0.f} + (mainLive ? shakeOffset_ : glm::vec3{0.f}));
  // Another camera in charge (the death camera) shakes on its own.
  if (live && !mainLive) {
    if (other_.camera.Get() != &live->GetTransform()) {
      // Cleared first, so the new camera does not inherit the home and offset of the one before.
      other_ = {};
      other_.camera = &live->GetTransform();
      other_.home = other_.placed = live->GetTransform().localPosition;
    }
    other_.Place(shakeOffset_);
  } else if (other_.camera.Get()) {
    // The offset has to be taken off before the camera is forgotten, or it would stay displaced.
    other_.Place(glm::vec3{0.f});
    other_ = {};
  }
}

// A laser beam (a mesh with a LaserGlow) passing within a hand of the agent's body flashes red,
// once per beam; a beam that touches kills, which the game judges on its own.
void LookDirector::WatchNearMisses() {
  const engine::Transform* player = player_.Get();
  AgentFigure* figure = PlayerFigure();
  if (!player || !figure) return;
  const engine::Transform* root = figure->GetTransform().Find(AgentFigure::RootPath);
  const engine::Transform* hips = root ? root->Find("Hips") : nullptr;
  const engine::Transform* neck = hips ? hips->Find("Torso/Neck") : nullptr;
  if (!hips || !neck) return;
  // The body as a segment from the feet to the crown, a little under a shoulder's width round.
  const glm::vec3 up = glm::normalize(neck->Position() - hips->Position());
  // Measured along the line from hips to neck, so the segment tilts with the body when the agent
  // leans or lies down.
  const glm::vec3 feet = hips->Position() - up * 0.95f, crown = neck->Position() + up * 0.45f;
  constexpr float BodyRadius = 0.26f, BeamRadius = 0.05f;
  for (const auto& glowHandle : lookups_.glows) {
    LaserGlow* glow = glowHandle.Get();
    if (!glow) continue;
    auto* beam = glow->GetObject().GetComponent<engine::MeshRenderer>();
    if (!beam || !beam->IsLive()) continue;
    const glm::mat4 model = beam->GetTransform().LocalToWorldMatrix();
    // The beam's ends are half a unit either way along its local x axis; the matrix brings them
    // into the world with the beam's scale and rotation.
    const glm::vec3 a{model * glm::vec4{-0.5f, 0.f, 0.f, 1.f}};
    const glm::vec3 b{model * glm::vec4{0.5f, 0.f, 0.f, 1.f}};
    const float gap = SegmentDistance(a, b, feet, crown) - BodyRadius - BeamRadius;
    if (gap <= 0.f || gap > NearMissReach) continue;
    const engine::Handle<engine::MeshRenderer> handle(beam);
    // A beam stays within reach for several frames, so those already counted are remembered until
    // the next Start state.
    if (std::find(missedBeams_.begin(), missedBeams_.end(), handle) != missedBeams_.end()) continue;
    missedBeams_.push_back(handle);
    ++nearMisses_;
    StartFlash(NearMissFlashSeconds,
               ReducedMotion::IsOn() ? NearMissFlashAlpha * 0.5f : NearMissFlashAlpha,
               {1.f, 0.23f, 0.3f, 1.f});
  }
}

void LookDirector::OnFrame() {
  // Unscaled, so flashes, shake and follow keep their pace when the game's time is slowed.
  const float dt = engine::Time::UnscaledDeltaTime();
  engine::RenderSettings& render = engine::Engine::Current().GetRenderSettings();
  // The hit-stop runs on the app's clock: the game's own time may be slowed or stopped.
  if (holdLeft_ > 0.f) {
    holdLeft_ = std::max(0.f, holdLeft_ - engine::Time::AppDeltaTime());
    if (holdLeft_ <= 0.f) render.holdPicture = false;
  }
  // Handled after the countdown above, so a new hold begins with its full length instead of losing
  // this frame's time.
  if (holdPending_) {
    holdPending_ = false;
    holdLeft_ = HitStopSeconds;
    render.holdPicture = true;
  }
  // The marker's band covers the good timing window at the level's speed.
  if (const GameManager* game = gameManager.Get(); game && marker_.Get()) {
    const auto& shared = game->Config().sharedObstacleSettings;
    const float levelSpeed = game->GetLevelSpeed();
    // The settings are multiplied by the level's speed to get distances: a value of 0.2 at speed 5
    // puts that edge at 1.0.
    marker_->SetWindow(shared.minDistance * levelSpeed, shared.criticalDistance * levelSpeed);
  }
  if (flashLeft_ > 0.f) {
    flashLeft_ = std::max(0.f, flashLeft_ - dt);
    if (engine::Image* image = flash_.Get()) {
      // Fades in a straight line: with half the time left, the image has half its starting alpha.
      image->color.a = flashAlpha_ * flashLeft_ / flashSeconds_;
      if (flashLeft_ <= 0.f) image->GetObject().SetActive(false);
    }
  }
  if (shakeLeft_ > 0.f) {
    shakeLeft_ = std::max(0.f, shakeLeft_ - dt);
    const float fade = shakeLeft_ / ShakeSeconds;
    const float t = shakeLeft_ * 60.f;
    // The two axes swing at different rates, so the camera does not just move along one line, and
    // the swing shrinks with the time left. At the end the offset is exactly zero, which lets
    // Place restore the camera.
    shakeOffset_ = shakeLeft_ > 0.f ? glm::vec3{std::sin(t * 1.7f), std::sin(t * 2.3f + 1.f), 0.f} *
                                          (shakeAmplitude_ * fade)
                                    : glm::vec3{0.f};
  }
  // The order matters: the near-miss check and the camera placement read these lists, and
  // PlaceCameras needs this frame's shake and follow offsets.
  RefreshLookups();
  const GameManager* game = gameManager.Get();
  // Without a game manager the beams are watched all the time.
  if (!game || game->State() == GameState::Play) WatchNearMisses();
  FollowAgent(dt);
  PlaceCameras();
  // The agent's figure (a new one after a skin change) never sinks under the corridor's floor.
  if (const engine::Transform* player = player_.Get(); player && player->ChildCount() > 1)
    if (auto* figure = player->GetChild(1)->GetObject().GetComponent<AgentFigure>())
      figure->KeepAbove(floorY_);
  if (victoryPending_) {
    engine::Scene& scene = engine::Engine::Current().GetScene();
    const auto* elevator = scene.FindFirst<ElevatorController>();
    const engine::SceneObject* player = scene.FindWithTag("Player");
    // Only the distance along z counts: an agent at z 10 starts the animation when the elevator is
    // between 8.5 and 11.5. Until then the check repeats each frame.
    if (elevator && player &&
        std::abs(elevator->GetTransform().Position().z - player->GetTransform().Position().z) <
            1.5f) {
      // Cleared even when no animator is found, so the victory is tried once per completed level.
      victoryPending_ = false;
      if (engine::Animator* animator = PlayerAnimator()) animator->Play("Victory");
    }
  }
}

}  // namespace lightfoot
