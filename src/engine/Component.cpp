/*
 * Connects a component to its object's scene: enabling it makes the scene re-evaluate what is
 * live, and routines and delayed calls go to the scene's scheduler. The component passes itself as
 * owner, so stopping by name or stopping all is limited to its own work. Without a scene, requests
 * do nothing and queries answer false.
 */
#include "engine/Component.h"

#include "engine/Scene.h"
#include "engine/Transform.h"

namespace engine {

Component::~Component() = default;

Transform& Component::GetTransform() const { return object_->GetTransform(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  // The flag is stored before the scene is told, so the liveness update sees the new value.
  // Without an object or scene, only the flag changes.
  enabled_ = enabled;
  if (object_ && object_->GetScene()) object_->GetScene()->UpdateLiveness(*object_);
}

namespace {
RoutineScheduler* SchedulerOf(const Component& component) {
  Scene* scene = component.GetObject().GetScene();
  return scene ? &scene->Routines() : nullptr;
}
}  // namespace

RoutineHandle Component::StartRoutine(Routine routine, std::string name) {
  // A component that is not live cannot run routines (they would be stopped at once anyway).
  // During its creation call it is about to become live when enabled on an active object, so a
  // routine started there (a start sequence) runs.
  RoutineScheduler* scheduler = SchedulerOf(*this);
  const bool becomingLive = created_ && enabled_ && !destroying_ && object_->ActiveInHierarchy();
  // A refused start returns an empty handle, and the routine is dropped without reaching the
  // scheduler.
  if (!scheduler || !(live_ || becomingLive)) return {};
  return scheduler->Start(this, std::move(routine), std::move(name));
}

void Component::StopRoutine(RoutineHandle handle) {
  // The handle alone names the routine here; no owner is passed along.
  if (RoutineScheduler* scheduler = SchedulerOf(*this)) scheduler->Stop(handle);
}

void Component::StopRoutine(std::string_view name) {
  if (RoutineScheduler* scheduler = SchedulerOf(*this)) scheduler->StopByName(this, name);
}

void Component::StopAllRoutines() {
  if (RoutineScheduler* scheduler = SchedulerOf(*this)) scheduler->StopAll(this);
}

bool Component::IsRoutineRunning(RoutineHandle handle) const {
  RoutineScheduler* scheduler = SchedulerOf(*this);
  return scheduler && scheduler->IsRunning(handle);
}

// Unlike StartRoutine, this does not check that the component is live; a scene is enough. The rate
// of 0 marks a call that does not repeat.
void Component::Invoke(std::string name, float delay, std::function<void()> action) {
  if (RoutineScheduler* scheduler = SchedulerOf(*this))
    scheduler->Invoke(this, std::move(name), delay, 0.f, std::move(action));
}

void Component::InvokeRepeating(std::string name, float delay, float rate,
                                std::function<void()> action) {
  // A rate of 0 makes this the same request as Invoke.
  if (RoutineScheduler* scheduler = SchedulerOf(*this))
    scheduler->Invoke(this, std::move(name), delay, rate, std::move(action));
}

void Component::CancelInvoke(std::string_view name) {
  if (RoutineScheduler* scheduler = SchedulerOf(*this)) scheduler->CancelInvoke(this, name);
}

void Component::CancelInvoke() {
  if (RoutineScheduler* scheduler = SchedulerOf(*this)) scheduler->CancelAllInvokes(this);
}

bool Component::IsInvoking(std::string_view name) const {
  RoutineScheduler* scheduler = SchedulerOf(*this);
  return scheduler && scheduler->IsInvoking(this, name);
}

}  // namespace engine
