/*
 * Init gathers handles from the direct children and hides everything; Show(true) then activates
 * the parts and starts the timed work. Objects become active at once, but their collected mesh
 * renderers stay off until BuildUp enables them one by one. The laser steps wait for the delayed
 * ShowMovableLasers call, and the flamer sequence for EnableFlamers. OnFrame advances only the
 * flamers, while OnEndOfFrame runs steps, colour and build-up. Handles are looked up at each use,
 * so parts destroyed meanwhile are skipped.
 */
#include "objects/ObstacleController.h"

#include "engine/Fields.h"
#include "engine/Remap.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/MeshRenderer.h"

#include "objects/DestructibleObject.h"
#include "objects/Flamer.h"
#include "objects/MovableLaser.h"
#include "objects/SecurityCamera.h"

namespace lightfoot {
namespace {

void SetActive(const engine::Handle<engine::SceneObject>& handle, bool active) {
  if (engine::SceneObject* object = handle.Get()) object->SetActive(active);
}

}  // namespace

// Combine has to come before Show(false), which can only hide what is already in the lists. The
// boosters are cleared after it, so any left from before are switched off first. Show does not
// touch the projector, so it stays on while the rest is hidden.
void ObstacleController::Init(const Configuration::Obstacle& obstacle) {
  obstacle_ = obstacle;
  Combine();
  Show(false);
  SetActive(projector, true);
  boosters.clear();
  destructibleObjects_.clear();
  for (engine::Transform* child : GetTransform().Children()) {
    if (!child->GetObject().CompareTag("DestructibleObject")) continue;
    if (auto* destructible = child->GetObject().GetComponent<DestructibleObject>())
      destructibleObjects_.emplace_back(destructible);
  }
}

void ObstacleController::Combine() {
  const auto& children = GetTransform().Children();
  for (engine::Transform* child : children) {
    engine::SceneObject& object = child->GetObject();
    if (!object.CompareTag("Clue")) {
      if (auto* renderer = object.GetComponent<engine::MeshRenderer>())
        renderers.emplace_back(renderer);
      if (auto* laser = object.GetComponent<MovableLaser>()) {
        laser->loop = movableLasersLoop;
        movableLasers.emplace_back(laser);
      }
    }
    // Going by the test, `cameras` takes the direct children not tagged CameraObject, clues
    // included, and Show toggles them as whole objects.
    if (!object.CompareTag("CameraObject")) cameras.emplace_back(&object);
  }
  for (engine::Transform* child : children) {
    engine::SceneObject& object = child->GetObject();
    if (object.CompareTag("Clue")) continue;
    if (auto* flamer = object.GetComponent<Flamer>()) flamers.emplace_back(flamer);
  }
}

void ObstacleController::Show(bool show) {
  SetActive(clue, show);
  SetActive(key, show);
  for (const auto& booster : boosters) SetActive(booster, show);
  for (const auto& camera : cameras) SetActive(camera, show);
  for (const auto& camera : securityCameras)
    if (SecurityCamera* securityCamera = camera.Get()) securityCamera->GetObject().SetActive(show);

  if (show) {
    // Restarts the build-up at the first mesh. Its timer is left alone; at its initial 0 the first
    // mesh appears at the next end of frame.
    currentRenderer = 0;
    enableRenderers = true;
    // Another Show(true) schedules another call; the movable lasers only get shown twice.
    Invoke("ShowMovableLasers", enableMovableLasersDelay, [this] { ShowMovableLasers(); });
    return;
  }
  for (const auto& handle : renderers)
    if (engine::MeshRenderer* renderer = handle.Get()) renderer->SetEnabled(false);
  for (const Step& step : laserSteps)
    for (const auto& laser : step.lasers) SetActive(laser, false);
  for (const auto& handle : movableLasers)
    if (MovableLaser* laser = handle.Get()) laser->GetObject().SetActive(false);
}

void ObstacleController::ShowMovableLasers() {
  // Opens the gate for StepSequence, so the stepped groups cannot start before this delayed call.
  enableLaserSteps = true;
  for (const auto& handle : movableLasers)
    if (MovableLaser* laser = handle.Get()) laser->GetObject().SetActive(true);
}

void ObstacleController::SetDestructibleMotionMultiplier(float speed, float delay) {
  // Goes through the children rather than `movableLasers`, so lasers on clue objects, which
  // Combine leaves out, are scaled too. Repeated calls multiply the factors.
  for (engine::Transform* child : GetTransform().Children())
    if (auto* laser = child->GetObject().GetComponent<MovableLaser>())
      laser->SetMultiplier(speed, delay);
}

// Restarts the initial wait but not changeFlamerStateIndex, so flamers already passed are not
// switched again.
void ObstacleController::EnableFlamers() {
  enableFlamers = true;
  changeFlamersState = false;
  changeFlamersStateTime = 0.f;
}

// Runs in three phases: wait changeFlamersStateDelay once, then handle one flamer per
// changeFlamerStateDelay, then switch itself off. With delays of 1 and 0.5 seconds, the first
// flamer switches about 1.5 s after EnableFlamers and the second at about 2 s.
void ObstacleController::OnFrame() {
  if (!enableFlamers) return;
  const float delta = engine::Time::DeltaTime();
  if (!changeFlamersState) {
    changeFlamersStateTime += delta;
    if (changeFlamersStateTime >= changeFlamersStateDelay) changeFlamersState = true;
  } else if (changeFlamerStateIndex < int(flamers.size())) {
    changeFlamerStateTime += delta;
    if (changeFlamerStateTime >= changeFlamerStateDelay) {
      // A flamer that is gone leaves the timer running as well, so it costs one frame and no extra
      // delay.
      if (Flamer* flamer = flamers[size_t(changeFlamerStateIndex)].Get()) {
        switch (flamer->mode) {
          case Flamer::Mode::Apears:
            flamer->Enable(true);
            changeFlamerStateTime = 0.f;
            break;
          case Flamer::Mode::Disapears:
            flamer->Enable(false);
            changeFlamerStateTime = 0.f;
            break;
          case Flamer::Mode::Active:
            break;  // the timer runs on, so the next flamer comes on the next frame
        }
      }
      ++changeFlamerStateIndex;
    }
  } else {
    enableFlamers = false;
  }
}

void ObstacleController::OnEndOfFrame() {
  StepSequence();
  ColorCheck();
  BuildUp();
}

void ObstacleController::StepSequence() {
  if (laserSteps.size() < 2 || !enableLaserSteps) return;
  enableByStepDelayTime -= engine::Time::DeltaTime();
  // currentStep is the number of groups to light, so it may equal the group count. With 3 groups
  // the passes light 0, 1, 2 and 3 groups, and at 4 the sequence ends.
  if (enableByStepDelayTime > 0.f || currentStep > int(laserSteps.size())) return;
  enableByStepDelayTime = enableByStepDelay;
  // Everything goes off before the first groups come on, so a laser listed in several groups ends
  // up active if any lit group holds it.
  for (const Step& step : laserSteps)
    for (const auto& laser : step.lasers) SetActive(laser, false);
  for (int i = 0; i < currentStep; ++i)
    for (const auto& laser : laserSteps[size_t(i)].lasers) SetActive(laser, true);
  ++currentStep;
}

void ObstacleController::ColorCheck() {
  const float dr = color.r - prevColor.r, dg = color.g - prevColor.g, db = color.b - prevColor.b,
              da = color.a - prevColor.a;
  // The threshold corresponds to about 0.00001 in one channel. prevColor moves only when a colour
  // is applied, so tiny changes add up until they cross it instead of being lost.
  if (dr * dr + dg * dg + db * db + da * da < ColorEpsilon) return;
  prevColor = color;
  for (const auto& handle : renderers)
    if (engine::MeshRenderer* renderer = handle.Get()) renderer->material.color = color;
}

// Enables at most one mesh per frame and drops any overshoot, so the real pace depends on the
// frame rate: at 60 frames per second the 25 ms run out on every second frame, giving a mesh about
// every 33 ms. Unscaled time keeps the pace the same when game time is slowed.
void ObstacleController::BuildUp() {
  if (renderers.empty() || !enableRenderers) return;
  enableRendererTime -= engine::Time::UnscaledDeltaTime();
  if (enableRendererTime > 0.f) return;
  enableRendererTime = BuildUpInterval;
  // A destroyed renderer still uses up its turn. The index stays in range because the build-up
  // stops at the list's end and Show(true) sets it back to 0.
  if (engine::MeshRenderer* renderer = renderers[size_t(currentRenderer)].Get())
    renderer->SetEnabled(true);
  ++currentRenderer;
  if (currentRenderer >= int(renderers.size())) enableRenderers = false;
}

// A new handle member filled at run time has to be added here, or a copied obstacle would keep
// referring to the original's parts.
void ObstacleController::RemapHandles(const engine::RemapTable& table) {
  // The references filled in at run time (Init and the obstacle system); the fields of the
  // table are remapped by the copy itself.
  table.Remap(renderers);
  table.Remap(flamers);
  table.Remap(clue);
  table.Remap(key);
  table.Remap(boosters);
  table.Remap(projector);
  table.Remap(movableLasers);
  table.Remap(cameras);
  table.Remap(destructibleObjects_);
}

void ObstacleController::Step::DescribeFields(engine::FieldTable<Step>& table) {
  table.Add("lasers", &Step::lasers);
}

void ObstacleController::DescribeFields(engine::FieldTable<ObstacleController>& table) {
  table.Add("enableMovableLasersDelay", &ObstacleController::enableMovableLasersDelay);
  table.Add("movableLasersLoop", &ObstacleController::movableLasersLoop);
  table.Add("enableByStepDelay", &ObstacleController::enableByStepDelay);
  table.Add("changeFlamerStateDelay", &ObstacleController::changeFlamerStateDelay);
  table.Add("changeFlamersStateDelay", &ObstacleController::changeFlamersStateDelay);
  table.Add("laserSteps", &ObstacleController::laserSteps);
  table.Add("securityCameras", &ObstacleController::securityCameras);
}

}  // namespace lightfoot
