#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/App.h"
#include "engine/Input.h"
#include "engine/MainThreadQueue.h"
#include "engine/Scene.h"
#include "engine/SceneLoad.h"
#include "engine/StoredSettings.h"
#include "engine/TemplateStore.h"
#include "engine/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderSettings.h"

namespace engine {

class Backend;

struct EngineSettings {
  std::string dataPath;     // created when missing
  std::string contentPath;  // the content folder
  std::string productName = "Lightfoot";
  std::string version = "0.1.0";
  std::string settingsFileName = "settings.prefs.json";
};

// One running game: the scene, the templates, the clocks, the pointer, the stored settings, the
// app facts, the main-thread queue, the trigger volumes and the drawing settings. There is one
// engine at a time, reached with Current(); tests make a fresh one per test, and nothing of one
// engine's scene reaches the next: its physics world and drawing settings go with it, and the
// class-level events are cleared when it is destroyed.
class Engine {
 public:
  explicit Engine(EngineSettings settings);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static bool HasCurrent();
  // A number of its own for each engine of the process (1, 2, ...), so per-process state such as
  // a single-instance flag can tell which engine it belongs to.
  std::uint64_t Serial() const { return serial_; }

  Scene& GetScene() { return *scene_; }
  TemplateStore& Templates() { return templates_; }
  TimeState& GetTime() { return time_; }
  InputState& GetInput() { return input_; }
  StoredSettings& Settings() { return settings_; }
  AppState& GetApp() { return app_; }
  MainThreadQueue& Queue() { return *queue_; }
  PhysicsWorld& GetPhysics() { return physics_; }
  RenderSettings& GetRenderSettings() { return renderSettings_; }
  std::shared_ptr<MainThreadQueue> SharedQueue() { return queue_; }

  // One frame, in this order: main-thread queue; pointer snapshot; physics steps (OnPhysicsStep,
  // then the trigger pass) for the game time that has accumulated; OnStart of new components;
  // OnFrame; due routines and delayed calls (none in a held frame, engine/Time.h); OnEndOfFrame
  // and end-of-frame routines; deferred
  // destruction; one step of the scene load in progress, if any. Drawing is the backend's,
  // after this returns.
  void RunFrame(float realDeltaSeconds);

  // Starts building a scene in steps, one per frame, under the inactive `root` (see
  // SceneLoadOperation). One load at a time: a new one replaces the one in progress.
  std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::vector<SceneLoadOperation::Step> steps,
                                                     SceneObject* root);
  const std::shared_ptr<SceneLoadOperation>& SceneLoading() const { return loading_; }

  // Runs frames with the backend until it or the game asks to quit, or `maxFrames` frames
  // (0: no limit) have run. Returns the number of frames run.
  std::uint64_t Run(Backend& backend, std::uint64_t maxFrames = 0);

  void NotifyPause(bool paused);
  void NotifyFocus(bool focused);
  // Quit notifications, stored settings saved, every object destroyed. Runs once; the
  // destructor calls it when nobody did, then clears every class-level event
  // (engine/ClassEvent.h).
  void Shutdown();

 private:
  EngineSettings engineSettings_;
  AppState app_;
  TimeState time_;
  InputState input_;
  StoredSettings settings_;
  std::shared_ptr<MainThreadQueue> queue_;
  TemplateStore templates_;
  RenderSettings renderSettings_;
  PhysicsWorld physics_;  // before the scene: colliders unregister while the scene goes
  std::unique_ptr<Scene> scene_;
  std::shared_ptr<SceneLoadOperation> loading_;
  std::uint64_t serial_ = 0;
  bool shutDown_ = false;
};

}  // namespace engine
