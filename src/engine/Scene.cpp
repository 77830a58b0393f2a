/*
 * Owns a scene's objects and takes their components through creation, start, frame hooks and
 * destruction. UpdateLiveness walks a tree, runs OnCreate where due and lets SetLive fire OnEnable
 * or OnDisable and queue the first start for RunStarts. The frame hooks reach components that are
 * live and started. Destroy queues its target, and RunDestruction deletes it later. Hooks may
 * change the scene during a walk, so destroyed components leave null slots in components_ until
 * RunDestruction removes them.
 */
#include "engine/Scene.h"

#include <algorithm>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Remap.h"
#include "engine/Transform.h"

namespace engine {

Scene::Scene() = default;

Scene::~Scene() { Clear(); }

SceneObject* Scene::CreateObject(std::string name, Transform* parent) {
  auto object = std::make_unique<SceneObject>(std::move(name), this);
  SceneObject* raw = object.get();
  objects_.push_back(std::move(object));
  if (parent) raw->GetTransform().SetParent(parent, false);
  // Runs after SetParent, so that an object created under an inactive parent counts as inactive.
  UpdateLiveness(*raw);
  return raw;
}

// Copies an object and its descendants and records old and new ids in the table. Handles in the
// clones may still point into the source until Instantiate remaps them, which is why it suspends
// the lifecycle around this call.
SceneObject* Scene::CopyTree(const SceneObject& source, Transform* parent, RemapTable& table) {
  auto object = std::make_unique<SceneObject>(source.name, this);
  SceneObject* copy = object.get();
  objects_.push_back(std::move(object));
  copy->tag = source.tag;
  copy->activeSelf_ = source.activeSelf_;
  table.Add(source.Id(), copy->Id());
  Transform& sourceTransform = source.GetTransform();
  Transform& copyTransform = copy->GetTransform();
  table.Add(sourceTransform.Id(), copyTransform.Id());
  copyTransform.localPosition = sourceTransform.localPosition;
  copyTransform.localRotation = sourceTransform.localRotation;
  copyTransform.localScale = sourceTransform.localScale;
  copyTransform.SetEnabled(sourceTransform.IsEnabled());
  if (parent) copyTransform.SetParent(parent, false);
  for (const auto& component : source.Components()) {
    if (component.get() == &sourceTransform) continue;
    std::unique_ptr<Component> clone = component->Clone();
    table.Add(component->Id(), clone->Id());
    copy->AddComponent(std::move(clone));
  }
  for (Transform* child : sourceTransform.Children())
    CopyTree(child->GetObject(), &copyTransform, table);
  return copy;
}

SceneObject* Scene::Instantiate(const SceneObject& source, Transform* parent, bool keepWorldPose) {
  RemapTable table;
  // Holds back OnCreate and OnEnable until the tree is copied, remapped and parented, so hooks see
  // the finished references.
  ++suspendLifecycle_;
  SceneObject* root = CopyTree(source, nullptr, table);
  root->name = source.name + "(Clone)";
  std::vector<SceneObject*> copied;
  root->VisitTree(true, [&](const SceneObject& object) {
    copied.push_back(const_cast<SceneObject*>(&object));
    return true;
  });
  // Waits for the full copy, because a component may refer to an object that is copied later than
  // itself.
  for (SceneObject* object : copied) {
    for (const auto& component : object->Components()) {
      Component& part = *component;
      if (FieldRemap remap = FindFieldRemap(typeid(part))) remap(part, table);
      part.RemapHandles(table);
    }
  }
  if (parent) root->GetTransform().SetParent(parent, keepWorldPose);
  --suspendLifecycle_;
  UpdateLiveness(*root);
  return root;
}

void Scene::OnComponentAttached(Component* component) {
  components_.push_back(component);
  if (suspendLifecycle_ == 0) UpdateLiveness(component->GetObject());
}

void Scene::SetLive(Component& component, bool live) {
  if (component.live_ == live) return;
  // Set before the hook, so a hook that leads back here with the same state returns early instead
  // of firing again.
  component.live_ = live;
  if (live) {
    component.OnEnable();
    if (!component.started_) pendingStart_.emplace_back(&component);
  } else {
    routines_.StopAll(&component);
    // Delayed and repeated calls end when the object is deactivated (or destroyed), not when
    // the component alone is disabled: a screen closed in the middle of its timers must not
    // have them fire into its next opening.
    if (!component.GetObject().ActiveInHierarchy() || component.GetObject().destroying_)
      routines_.CancelAllInvokes(&component);
    component.OnDisable();
  }
}

// Brings the components of an object and its descendants in line with their active and enabled
// state. Hooks may destroy the object itself, so its handle is tested before the object is used
// again.
void Scene::UpdateLiveness(SceneObject& object) {
  if (suspendLifecycle_ > 0) return;
  Handle<SceneObject> handle(&object);
  const bool active = object.ActiveInHierarchy() && !object.destroying_;
  // Index loops: hooks may add components or children while we walk.
  for (size_t i = 0; i < object.components_.size() && handle; ++i) {
    Component* component = object.components_[i].get();
    if (active && !component->created_) {
      component->created_ = true;
      component->OnCreate();
      if (!handle) return;
    }
    // OnCreate may have removed this component, leaving another in its slot or none; the old
    // pointer can then no longer be used.
    if (i >= object.components_.size() || object.components_[i].get() != component) continue;
    const bool live = active && component->enabled_ && !component->destroying_;
    SetLive(*component, live);
  }
  if (!handle) return;
  // Held as handles, because a hook run for one child may reparent or destroy its siblings.
  std::vector<Handle<SceneObject>> children;
  for (Transform* child : object.GetTransform().Children())
    children.emplace_back(&child->GetObject());
  for (auto& child : children)
    if (child) UpdateLiveness(*child);
}

template <typename Hook>
void Scene::ForEachLive(Hook&& hook) {
  // Fixed at the start, so a component attached by a hook waits for the next pass.
  const size_t count = components_.size();
  for (size_t i = 0; i < count; ++i) {
    Component* component = components_[i];
    if (component && component->live_ && component->started_) hook(*component);
  }
}

void Scene::RunPhysicsStep() {
  ForEachLive([](Component& component) { component.OnPhysicsStep(); });
  afterPhysicsStep.Invoke();
}

void Scene::RunStarts() {
  std::vector<Handle<Component>> starting;
  // Components that become live during OnStart go into the emptied queue and start in the next
  // RunStarts.
  starting.swap(pendingStart_);
  for (auto& handle : starting) {
    Component* component = handle.Get();
    // A component enabled, disabled and enabled again before its first start is queued twice;
    // started_ makes the second entry do nothing.
    if (!component || component->started_) continue;
    if (!component->live_) continue;  // queued again when it becomes live
    component->started_ = true;
    component->OnStart();
  }
}

void Scene::RunFrameCalls() {
  ForEachLive([](Component& component) { component.OnFrame(); });
}

void Scene::RunRoutines() { routines_.RunDue(); }

void Scene::RunEndOfFrame() {
  ForEachLive([](Component& component) { component.OnEndOfFrame(); });
  routines_.RunEndOfFrame();
}

// With a delay the object stays alive until then: at game time 10, a delay of 2 gives due 12.
// Without one it is marked at once, which hides it from the find methods, but its hooks and
// deletion wait for RunDestruction.
void Scene::Destroy(SceneObject* object, float delay) {
  if (!object || object->destroying_) return;
  if (delay > 0) {
    pendingDestroy_.push_back({object, {}, Time::GameTime() + delay});
    return;
  }
  object->destroying_ = true;
  pendingDestroy_.push_back({object, {}, 0});
}

void Scene::Destroy(Component* component, float delay) {
  if (!component || component->destroying_) return;
  if (dynamic_cast<Transform*>(component)) {
    Destroy(&component->GetObject(), delay);
    return;
  }
  if (delay > 0) {
    pendingDestroy_.push_back({{}, component, Time::GameTime() + delay});
    return;
  }
  component->destroying_ = true;
  pendingDestroy_.push_back({{}, component, 0});
}

void Scene::DestroyImmediate(SceneObject* object) {
  if (object) DestroyNow(object);
}

void Scene::DestroyImmediate(Component* component) {
  if (!component) return;
  if (dynamic_cast<Transform*>(component)) {
    DestroyNow(&component->GetObject());
  } else {
    DestroyNow(component);
  }
}

void Scene::RunDestruction() {
  const double now = Time::GameTime();
  // Destruction hooks may destroy more; loop until nothing due is left.
  for (int round = 0; round < 16; ++round) {
    std::vector<PendingDestroy> due;
    std::vector<PendingDestroy> later;
    // Split before the hooks run, so requests they add land in pendingDestroy_ for the next round.
    // After 16 rounds the rest stays queued for the next call.
    for (auto& entry : pendingDestroy_) (entry.due <= now ? due : later).push_back(entry);
    pendingDestroy_.swap(later);
    if (due.empty()) break;
    for (auto& entry : due) {
      if (SceneObject* object = entry.object.Get()) DestroyNow(object);
      if (Component* component = entry.component.Get()) DestroyNow(component);
    }
  }
  if (componentsDirty_) {
    std::erase(components_, nullptr);
    componentsDirty_ = false;
  }
}

// A live component gets OnDisable ahead of OnDestroy. One whose OnCreate never ran, because its
// object was never active, gets no OnDestroy.
void Scene::DestroyNow(Component* component) {
  component->destroying_ = true;
  SetLive(*component, false);
  // Needed besides SetLive, which does nothing for a component that is already off and keeps the
  // delayed calls of one whose object stays active.
  routines_.StopAll(component);
  routines_.CancelAllInvokes(component);
  if (component->created_) component->OnDestroy();
  auto it = std::find(components_.begin(), components_.end(), component);
  if (it != components_.end()) {
    *it = nullptr;
    componentsDirty_ = true;
  }
  SceneObject& object = component->GetObject();
  // Takes over ownership, so the component is deleted when this function returns.
  std::unique_ptr<Component> owned = object.Detach(component);
}

// Takes a tree down in stages: mark, disable, run OnDestroy, unlink, delete. Finishing each stage
// across the tree lets the OnDisable hooks run before the first OnDestroy, and the OnDestroy hooks
// before the first object is deleted.
void Scene::DestroyNow(SceneObject* root) {
  std::vector<SceneObject*> tree;
  root->VisitTree(true, [&](const SceneObject& object) {
    tree.push_back(const_cast<SceneObject*>(&object));
    return true;
  });
  for (SceneObject* object : tree) object->destroying_ = true;
  for (SceneObject* object : tree)
    for (const auto& component : object->components_) {
      component->destroying_ = true;
      SetLive(*component, false);
    }
  for (SceneObject* object : tree)
    for (const auto& component : object->components_) {
      routines_.StopAll(component.get());
      routines_.CancelAllInvokes(component.get());
      if (component->created_) component->OnDestroy();
    }
  root->GetTransform().SetParent(nullptr, false);
  for (SceneObject* object : tree) {
    for (const auto& component : object->components_) {
      auto it = std::find(components_.begin(), components_.end(), component.get());
      if (it != components_.end()) *it = nullptr;
    }
    object->GetTransform().DetachAll();
  }
  componentsDirty_ = true;
  // Children were visited after their parents; delete deepest first.
  for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
    SceneObject* object = *it;
    auto owned = std::find_if(objects_.begin(), objects_.end(),
                              [object](const auto& entry) { return entry.get() == object; });
    if (owned != objects_.end()) objects_.erase(owned);
  }
}

// Returns the first match in creation order. Inactive objects and those marked for destruction are
// skipped, so null can also mean that the object exists but is off.
SceneObject* Scene::Find(std::string_view name) const {
  for (const auto& object : objects_)
    if (object->name == name && object->ActiveInHierarchy() && !object->destroying_)
      return object.get();
  return nullptr;
}

SceneObject* Scene::FindWithTag(std::string_view tag) const {
  for (const auto& object : objects_)
    if (object->tag == tag && object->ActiveInHierarchy() && !object->destroying_)
      return object.get();
  return nullptr;
}

std::vector<SceneObject*> Scene::FindAllWithTag(std::string_view tag) const {
  std::vector<SceneObject*> found;
  for (const auto& object : objects_)
    if (object->tag == tag && object->ActiveInHierarchy() && !object->destroying_)
      found.push_back(object.get());
  return found;
}

// Unlike the frame hooks, this reaches live components that have not started yet, and it rereads
// the size, so one attached by a hook is told too.
void Scene::NotifyPause(bool paused) {
  for (size_t i = 0; i < components_.size(); ++i)
    if (Component* component = components_[i]; component && component->live_)
      component->OnAppPause(paused);
}

void Scene::NotifyFocus(bool focused) {
  for (size_t i = 0; i < components_.size(); ++i)
    if (Component* component = components_[i]; component && component->live_)
      component->OnAppFocus(focused);
}

void Scene::NotifyQuit() {
  for (size_t i = 0; i < components_.size(); ++i)
    if (Component* component = components_[i]; component && component->live_)
      component->OnAppQuit();
}

void Scene::Clear() {
  pendingDestroy_.clear();
  // Loops until empty, as destruction hooks may create objects. Climbing to the topmost parent
  // takes a tree down in one DestroyNow, so parents still exist while their children's hooks run.
  while (!objects_.empty()) {
    SceneObject* root = objects_.front().get();
    while (Transform* parent = root->GetTransform().Parent()) root = &parent->GetObject();
    DestroyNow(root);
  }
  // Cleared after the loop, because the hooks above may still attach components, queue starts or
  // schedule calls.
  components_.clear();
  componentsDirty_ = false;
  pendingStart_.clear();
  routines_.Clear();
}

}  // namespace engine
