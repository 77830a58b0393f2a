/*
 * Takes the app from the loading scene to the next one once two conditions hold: the bar is full
 * and isReady is set. Three routines started together begin the load, wait for the services and
 * limit that wait, while OnFrame moves the bar and finally allows the activation. ContinueLoading
 * is the single place that sets isReady, whichever wait ends first.
 */
#include "services/Loader.h"

#include <cmath>

#include "engine/Log.h"
#include "engine/Time.h"

#include "services/FirebaseManager.h"

namespace lightfoot {

namespace {
constexpr const char* ReadinessRoutineName = "Readiness";

// Returns the target itself when it is within one step, so the bar neither overshoots nor stops
// just short of 1: from 0.39 towards 0.4 with a step of 0.025 gives 0.4.
float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}
}  // namespace

void Loader::OnStart() {
  StartRoutine(LoadRoutine(), "Load");
  StartRoutine(ReadinessRoutine(), ReadinessRoutineName);
  StartRoutine(ReadinessTimeout(), "ReadinessTimeout");
}

engine::Routine Loader::LoadRoutine() {
  co_await engine::EndOfFrame{};
  currentValue = 0.f;
  targetValue = 0.f;
  if (engine::Slider* bar = progressBar.Get()) bar->SetValue(0.f);
  if (loadNextScene) operation = loadNextScene();
  isLoading = operation != nullptr;
}

engine::Routine Loader::ReadinessRoutine() {
  co_await engine::NextFrame{};
  co_await engine::WaitUntil{[] { return FirebaseManager::IsInitialized(); }};
  engine::Log::Info("Startup Firebase initialized {0} seconds", engine::Time::RealTime());
  co_await engine::WaitUntil{[] { return FirebaseManager::IsFetchedRemoteConfig(); }};
  engine::Log::Info("Startup Firebase fetched config {0} seconds", engine::Time::RealTime());
  // Services can be ready before LoadRoutine has made the operation, so this waits for it too.
  co_await engine::WaitUntil{[this] { return operation != nullptr; }};
  ContinueLoading();
}

engine::Routine Loader::ReadinessTimeout() {
  co_await engine::WaitForSecondsRealtime{readinessTimeout};
  // ContinueLoading does not stop this routine, so it still wakes after a normal start and must
  // then do nothing.
  if (isReady) co_return;
  engine::Log::Warning("Startup services not ready after {0} seconds; loading goes on without them",
                       readinessTimeout);
  ContinueLoading();
}

void Loader::ContinueLoading() {
  if (engine::SceneObject* popup = connectionPopup.Get()) popup->SetActive(false);
  // After a time-out this keeps a late service from calling ContinueLoading a second time.
  StopRoutine(ReadinessRoutineName);
  isReady = true;
}

void Loader::OnFrame() {
  if (!isLoading || !operation || operation->allowSceneActivation) return;
  // The game takes over from a bar that was drawn full in the frame before: a slow frame's long
  // step to full would otherwise end the loading at the part-full bar of the frame before it.
  if (isReady && std::fabs(currentValue - 1.f) <= 1e-6f) {
    if (FirebaseManager* service = FirebaseManager::GetInstance())
      operation->MoveToScene(service->GetObject());
    engine::Log::Info("Startup load scene {0} seconds", engine::Time::RealTime());
    operation->allowSceneActivation = true;
    return;
  }
  // A held-back load stops at 0.9, so the target reaches exactly 1 when the scene is loaded.
  targetValue = operation->Progress() / 0.9f;
  const float dt = engine::Time::DeltaTime();
  // Progress 0.18 gives a target of 0.2, so the bar creeps towards 0.4 at 0.025 per second;
  // progress 0.45 gives 0.5, and it moves there at 0.25 per second.
  if (targetValue > smoothPercentage) {
    currentValue = MoveTowards(currentValue, targetValue, progressAnimationMultiplier * dt);
  } else {
    currentValue = MoveTowards(currentValue, smoothPercentage, smoothPercentageMultiplier * dt);
  }
  if (engine::Slider* bar = progressBar.Get()) bar->SetValue(currentValue);
  const bool full = std::fabs(currentValue - 1.f) <= 1e-6f;
  if (full && !isReady && waitForServicesInFrame) {
    if (!FirebaseManager::FinishStartUp(readinessTimeout)) {
      engine::Log::Warning(
          "Startup services not ready after {0} seconds; loading goes on without them",
          readinessTimeout);
    }
    // Only sets isReady; the activation follows in the next frame, through the test at the top.
    ContinueLoading();
  }
}

}  // namespace lightfoot
