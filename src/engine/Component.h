#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Handle.h"
#include "engine/Remap.h"
#include "engine/Routine.h"

namespace engine {

class SceneObject;
class Transform;
class Collider;

// Base of every behaviour on a scene object. The engine calls the hooks below at fixed moments;
// within one phase, components are called in the order they were created. A component is "live"
// while it is enabled, its object is active in the hierarchy and it is not being destroyed; only
// live components get OnStart, OnFrame, OnPhysicsStep, OnEndOfFrame and contact calls.
//
// Frame order (see Engine::RunFrame): main-thread queue; pointer snapshot; physics steps
// (OnPhysicsStep, then trigger overlaps and OnTriggerContact); OnStart of new components;
// OnFrame; due routines and delayed calls; OnEndOfFrame and end-of-frame routines; deferred
// destruction (OnDisable, OnDestroy); draw.
class Component : public Object {
 public:
  Component() = default;
  // Copies carry the component's settings, not its place in a scene (see Clone).
  Component(const Component& other) : Object(other), enabled_(other.enabled_) {}
  Component& operator=(const Component&) = delete;
  ~Component() override;

  // Once per component, right after it is added to an object that is active in the hierarchy,
  // or when its object first becomes active. Other components added after it may not exist yet.
  virtual void OnCreate() {}
  // Each time the component becomes live (after OnCreate the first time).
  virtual void OnEnable() {}
  // Once, before the component's first OnFrame, in the start phase of the frame after it was
  // added (or of the first frame it is live).
  virtual void OnStart() {}
  // Once per frame.
  virtual void OnFrame() {}
  // Once per physics step of 0.02 s of game time (none while the time scale is 0).
  virtual void OnPhysicsStep() {}
  // After every component's OnFrame and the due routines of the frame.
  virtual void OnEndOfFrame() {}
  // When an overlap of this component's object's trigger volume with another volume begins.
  virtual void OnTriggerContact(Collider& /*other*/) {}
  // App notifications from the backend: paused or resumed, focus gained or lost, quitting.
  virtual void OnAppPause(bool /*paused*/) {}
  virtual void OnAppFocus(bool /*focused*/) {}
  virtual void OnAppQuit() {}
  // Each time the component stops being live; its routines have been stopped already.
  virtual void OnDisable() {}
  // Once, when the component or its object is destroyed (after OnDisable).
  virtual void OnDestroy() {}

  // A deep copy of the component's settings, for copying templates; its handles still point
  // into the source tree until RemapHandles moves those to the copy.
  virtual std::unique_ptr<Component> Clone() const = 0;
  // Moves handles that point into a copied tree to the matching copies.
  virtual void RemapHandles(const RemapTable& /*table*/) {}
  // The registered type name, as written in template files ("" when not registered).
  virtual std::string_view TypeName() const { return {}; }

  SceneObject& GetObject() const { return *object_; }
  Transform& GetTransform() const;
  bool IsEnabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsLive() const { return live_; }
  bool IsStarted() const { return started_; }
  bool IsDestroying() const { return destroying_; }

  template <typename T>
  T* GetComponent() const;
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const;

  // Routines stop when the component stops being live or is destroyed.
  RoutineHandle StartRoutine(Routine routine, std::string name = {});
  void StopRoutine(RoutineHandle handle);
  void StopRoutine(std::string_view name);
  void StopAllRoutines();
  bool IsRoutineRunning(RoutineHandle handle) const;

  // Calls by name after a delay of game time, optionally repeated every `rate` seconds. They end
  // with CancelInvoke, the deactivation of the component's object (also through a parent) or
  // the component's destruction; disabling only the component leaves them running.
  void Invoke(std::string name, float delay, std::function<void()> action);
  void InvokeRepeating(std::string name, float delay, float rate, std::function<void()> action);
  void CancelInvoke(std::string_view name);
  void CancelInvoke();
  bool IsInvoking(std::string_view name) const;

 private:
  friend class SceneObject;
  friend class Scene;

  SceneObject* object_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool live_ = false;
  bool started_ = false;
  bool destroying_ = false;
};

// A component type that lists the handles a copy must move to its own objects:
//
//   auto HandleFields() { return std::tie(title, okButton, items); }  // handles, lists of them
template <typename T>
concept ListsHandleFields = requires(T& component) {
  component.HandleFields();
};

// Base for concrete components: gives Clone by copy construction, and moves the handles of
// HandleFields (when the type lists them) to the copy, after the base's own.
template <typename Derived, typename Base = Component>
class ComponentOf : public Base {
 public:
  using Base::Base;
  std::unique_ptr<Component> Clone() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
  void RemapHandles(const RemapTable& table) override {
    Base::RemapHandles(table);
    if constexpr (ListsHandleFields<Derived>)
      table.Remap(static_cast<Derived&>(*this).HandleFields());
  }
};

}  // namespace engine

#include "engine/SceneObject.h"
