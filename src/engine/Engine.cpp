/*
 * Drives the game frame by frame and sets up and tears down the process-wide state around it. The
 * constructor publishes the engine and its settings before it creates the scene, and the
 * destructor withdraws them only after the scene is gone. Run repeats event pumping, RunFrame and
 * drawing; within RunFrame the clocks are updated first, because the scene calls after them read
 * that time.
 */
#include "engine/Engine.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "engine/Backend.h"
#include "engine/ClassEvent.h"
#include "engine/Log.h"
#include "engine/Notices.h"

namespace engine {
namespace {
Engine* current = nullptr;

std::string SettingsPath(const EngineSettings& settings) {
  if (settings.dataPath.empty()) return "";
  return (std::filesystem::path(settings.dataPath) / settings.settingsFileName).string();
}
}  // namespace

// Members initialise in declaration order, so engineSettings_ is filled before SettingsPath reads
// it. The comma expression throws before settings_ is constructed and before the body can
// overwrite current.
Engine::Engine(EngineSettings settings)
    : engineSettings_(std::move(settings)),
      settings_((current ? throw std::logic_error("only one engine may run at a time") : 0,
                 SettingsPath(engineSettings_))),
      queue_(std::make_shared<MainThreadQueue>()) {
  current = this;
  static std::uint64_t engines = 0;
  serial_ = ++engines;
  app_.dataPath = engineSettings_.dataPath;
  app_.contentPath = engineSettings_.contentPath;
  app_.productName = engineSettings_.productName;
  app_.version = engineSettings_.version;
  if (!app_.dataPath.empty()) {
    std::error_code ec;
    // With the error_code overload a failure is only logged, and the engine still starts.
    std::filesystem::create_directories(app_.dataPath, ec);
    if (ec) Log::Warning("Cannot create the data folder {0}: {1}", app_.dataPath, ec.message());
  }
  SetCurrentSettings(&settings_);
  scene_ = std::make_unique<Scene>();
}

Engine::~Engine() {
  // Runs while Current() still works, since the hooks called during teardown may use it.
  Shutdown();
  scene_.reset();
  templates_.Clear();
  SetCurrentSettings(nullptr);
  current = nullptr;
  Notices::Reset();  // the next engine is a new run
  // Handlers added for this engine's objects must not run in the next engine's scene.
  ClassEvents::ClearAll();
}

Engine& Engine::Current() {
  if (!current) throw std::logic_error("no engine is running");
  return *current;
}

bool Engine::HasCurrent() { return current != nullptr; }

void Engine::RunFrame(float realDeltaSeconds) {
  // The argument order also turns NaN into 0.
  realDeltaSeconds = std::max(0.f, realDeltaSeconds);
  TimeState& t = time_;
  ++t.frameCount;
  t.appDeltaTime = realDeltaSeconds;
  // Read once per frame, so a hold requested during a frame starts with the next one. Only
  // appDeltaTime keeps the real duration.
  t.held = t.holdWanted;
  if (t.held) realDeltaSeconds = 0;  // nothing of the game moves on
  t.unscaledDeltaTime = realDeltaSeconds;
  t.realtimeSinceStartup += realDeltaSeconds;
  t.frameDeltaTime = realDeltaSeconds * t.timeScale;
  t.time += t.frameDeltaTime;

  queue_->Drain();
  input_.Snapshot();

  // Physics steps for the game time that has passed; capped so a long stall cannot spiral.
  t.physicsAccumulator += t.frameDeltaTime;
  int steps = 0;
  // The small tolerance lets a sum that rounding left just short of a step still count. With steps
  // of 0.02, a frame of 0.05 runs two and carries 0.01 over.
  while (t.physicsAccumulator + 1e-9 >= t.fixedDeltaTime && steps < 10) {
    t.physicsAccumulator -= t.fixedDeltaTime;
    t.inPhysicsStep = true;
    t.deltaTime = t.fixedDeltaTime;
    scene_->RunPhysicsStep();
    physics_.RunTriggerPass();
    t.inPhysicsStep = false;
    ++steps;
  }
  // A stall of 1 s runs ten steps (0.2 s) and drops the other 0.8 s of physics time.
  if (steps == 10) t.physicsAccumulator = 0;
  t.deltaTime = t.frameDeltaTime;

  scene_->RunStarts();
  scene_->RunFrameCalls();
  if (!t.held) scene_->RunRoutines();
  scene_->RunEndOfFrame();
  scene_->RunDestruction();
  if (loading_) {
    // Held by a local: a step may start another load, which replaces loading_.
    std::shared_ptr<SceneLoadOperation> loading = loading_;
    loading->Advance();
    // If the step started another load, loading_ already holds that one and must stay.
    if (loading->IsDone() && loading_ == loading) loading_.reset();
  }
}

std::shared_ptr<SceneLoadOperation> Engine::LoadSceneAsync(
    std::vector<SceneLoadOperation::Step> steps, SceneObject* root) {
  if (root) root->SetActive(false);
  loading_ = std::make_shared<SceneLoadOperation>(std::move(steps), Handle<SceneObject>(root));
  return loading_;
}

std::uint64_t Engine::Run(Backend& backend, std::uint64_t maxFrames) {
  std::uint64_t frames = 0;
  while (!app_.quitRequested && (maxFrames == 0 || frames < maxFrames)) {
    // A frame refused here is not counted, while one that requests quitting is still drawn and
    // counted.
    if (!backend.PumpEvents(*this)) break;
    RunFrame(backend.FrameTime(*this));
    backend.Draw(*this);
    ++frames;
  }
  return frames;
}

void Engine::NotifyPause(bool paused) {
  app_.paused = paused;
  scene_->NotifyPause(paused);
}

void Engine::NotifyFocus(bool focused) {
  app_.focused = focused;
  scene_->NotifyFocus(focused);
}

void Engine::Shutdown() {
  if (shutDown_) return;
  // Set before any hook runs, so a nested call returns at once.
  shutDown_ = true;
  app_.quitRequested = true;
  loading_.reset();
  scene_->NotifyQuit();
  // Saving after the quit notifications includes settings changed by their handlers.
  if (!settings_.FilePath().empty()) settings_.Save();
  scene_->Clear();
}

}  // namespace engine
