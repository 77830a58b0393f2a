#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Handle.h"
#include "engine/SceneObject.h"

namespace engine {

// A scene built in steps while the current one keeps drawing, with its activation held back.
// The engine runs one step per frame, after the frame's destruction phase (each step is main-
// thread work: reading content, copying templates, building objects). The loaded scene's objects
// live under `root`, which stays inactive, so none of them is created, started or drawn before
// the activation. Once every step has run and `allowSceneActivation` is set, the next frame
// activates the root and runs `onActivated`; the operation is then done.
class SceneLoadOperation {
 public:
  struct Step {
    std::string name;
    std::function<void(SceneLoadOperation&)> run;
    // When set, the step waits (a frame at a time) until this holds: work finishing elsewhere.
    std::function<bool()> ready = nullptr;
  };

  SceneLoadOperation(std::vector<Step> steps, Handle<SceneObject> root)
      : steps_(std::move(steps)), root_(root) {}

  // 0 to 0.9 while steps remain or the activation is held back (a held-back load stops at 0.9),
  // 1 once activated.
  float Progress() const;
  bool IsDone() const { return done_; }
  // The steps that have run so far.
  size_t StepsDone() const { return next_; }
  const std::string& CurrentStepName() const;

  // The inactive root under which the loaded scene's objects are built.
  SceneObject* Root() const { return root_.Get(); }
  // Moves an object of the current scene into the loaded one (under its root, keeping its world
  // pose) at the activation, so it lives on after the current scene is gone and is never
  // inactive on the way (its routines and calls go on).
  void MoveToScene(SceneObject& object) { moving_.emplace_back(&object); }

  bool allowSceneActivation = false;
  std::function<void()> onActivated;

  // One step of the load, or the activation when allowed; called by the engine once a frame.
  void Advance();

 private:
  std::vector<Step> steps_;
  Handle<SceneObject> root_;
  std::vector<Handle<SceneObject>> moving_;
  size_t next_ = 0;
  bool done_ = false;
};

}  // namespace engine
