#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/RoutineScheduler.h"
#include "engine/SceneObject.h"

namespace engine {

class Component;
class Transform;

// The live scene: owns every scene object, calls the components' life-cycle hooks in the phases
// of the frame, runs routines and delayed calls, and destroys objects at the end of the frame.
// Objects are walked by index and removed only in the destruction phase, so hooks may create and
// destroy objects freely.
class Scene {
 public:
  Scene();
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  SceneObject* CreateObject(std::string name, Transform* parent = nullptr);
  // A deep copy of `source` (a template or a live object) and its children, with every handle
  // that pointed into the source tree moved to the copy. The root is named "<name>(Clone)".
  // Components get OnCreate/OnEnable once the whole copy exists and its handles are remapped.
  SceneObject* Instantiate(const SceneObject& source, Transform* parent = nullptr,
                           bool keepWorldPose = false);

  // Deferred: the object (and its children) or component is destroyed in this frame's
  // destruction phase, or after `delay` seconds of game time. Handles turn empty then.
  void Destroy(SceneObject* object, float delay = 0);
  void Destroy(Component* component, float delay = 0);
  void DestroyImmediate(SceneObject* object);
  void DestroyImmediate(Component* component);

  SceneObject* Find(std::string_view name) const;  // first active object with this name
  SceneObject* FindWithTag(std::string_view tag) const;
  std::vector<SceneObject*> FindAllWithTag(std::string_view tag) const;
  template <typename T>
  T* FindFirst(bool includeInactive = false) const {
    for (const auto& object : objects_) {
      if (object->destroying_ || (!includeInactive && !object->ActiveInHierarchy())) continue;
      if (T* found = object->GetComponent<T>()) return found;
    }
    return nullptr;
  }
  template <typename T>
  std::vector<T*> FindAll(bool includeInactive = false) const {
    std::vector<T*> found;
    for (const auto& object : objects_) {
      if (object->destroying_ || (!includeInactive && !object->ActiveInHierarchy())) continue;
      for (T* match : object->GetComponents<T>()) found.push_back(match);
    }
    return found;
  }
  size_t ObjectCount() const { return objects_.size(); }
  // Objects in creation order, destroyed ones included until the destruction phase removes them.
  SceneObject* ObjectAt(size_t index) const { return objects_[index].get(); }

  // While held, new objects and components get no life-cycle calls and changes of activity are
  // not followed. For building a whole tree that is parented under an inactive root before the
  // hold ends (a scene loaded with its activation held back); hold only for one call.
  void HoldLifecycle() { ++suspendLifecycle_; }
  void ReleaseLifecycle(SceneObject& root) {
    --suspendLifecycle_;
    UpdateLiveness(root);
  }

  RoutineScheduler& Routines() { return routines_; }

  // Raised after the physics-step calls of each step; the trigger pass hooks in here.
  Event<> afterPhysicsStep;

  // The phases of one frame, in the order the engine calls them.
  void RunPhysicsStep();
  void RunStarts();
  void RunFrameCalls();
  void RunRoutines();
  void RunEndOfFrame();
  void RunDestruction();

  void NotifyPause(bool paused);
  void NotifyFocus(bool focused);
  void NotifyQuit();
  // Destroys every object now (OnDisable, OnDestroy), roots in creation order.
  void Clear();

 private:
  friend class SceneObject;
  friend class Component;

  struct PendingDestroy {
    Handle<SceneObject> object;
    Handle<Component> component;
    double due = 0;
  };

  void OnComponentAttached(Component* component);
  void UpdateLiveness(SceneObject& object);
  void SetLive(Component& component, bool live);
  void DestroyNow(SceneObject* object);
  void DestroyNow(Component* component);
  SceneObject* CopyTree(const SceneObject& source, Transform* parent, RemapTable& table);
  template <typename Hook>
  void ForEachLive(Hook&& hook);

  std::vector<std::unique_ptr<SceneObject>> objects_;  // creation order
  std::vector<Component*> components_;                 // creation order; null when destroyed
  std::vector<Handle<Component>> pendingStart_;
  std::vector<PendingDestroy> pendingDestroy_;
  RoutineScheduler routines_;
  int suspendLifecycle_ = 0;
  bool componentsDirty_ = false;
};

}  // namespace engine
