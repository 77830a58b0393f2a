/*
 * Keeps a scene object's components and works out whether it is active through its chain of
 * parents. Every component, the transform included, enters through Attach, which also tells the
 * scene about it. Changes of activity are passed to the scene in the same way; an object without a
 * scene (a template) only changes its own data.
 */
#include "engine/SceneObject.h"

#include <algorithm>

#include "engine/Scene.h"
#include "engine/Transform.h"

namespace engine {

SceneObject::SceneObject(std::string objectName, Scene* scene)
    : name(std::move(objectName)), scene_(scene) {
  auto transform = std::make_unique<Transform>();
  // Set before Attach, since ActiveInHierarchy starts from this pointer and the scene is called
  // from there.
  transform_ = transform.get();
  Attach(std::move(transform));
}

SceneObject::~SceneObject() {
  // Components go before the transform, whose children links are already cleared by the owner.
  while (components_.size() > 1) components_.pop_back();
  components_.clear();
}

bool SceneObject::ActiveInHierarchy() const {
  for (const Transform* t = transform_; t; t = t->Parent())
    if (!t->GetObject().activeSelf_) return false;
  return true;
}

const SceneObject* SceneObject::ParentObject() const {
  Transform* parent = transform_->Parent();
  return parent ? &parent->GetObject() : nullptr;
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshLiveness();
}

void SceneObject::RefreshLiveness() {
  if (scene_) scene_->UpdateLiveness(*this);
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  raw->object_ = this;
  components_.push_back(std::move(component));
  if (scene_) scene_->OnComponentAttached(raw);
}

// Passes ownership to the caller and leaves object_ set; null when the component is not in this
// object's list.
std::unique_ptr<Component> SceneObject::Detach(Component* component) {
  auto it = std::find_if(components_.begin(), components_.end(),
                         [component](const auto& owned) { return owned.get() == component; });
  if (it == components_.end()) return nullptr;
  std::unique_ptr<Component> owned = std::move(*it);
  components_.erase(it);
  return owned;
}

bool SceneObject::VisitTreeWith(bool includeInactive, bool (*visit)(const SceneObject&, void*),
                                void* context) const {
  // True means "go on": the inactive branch is skipped, but its siblings are still visited.
  if (!includeInactive && !ActiveInHierarchy()) return true;
  if (!visit(*this, context)) return false;
  for (Transform* child : transform_->Children())
    if (!child->GetObject().VisitTreeWith(includeInactive, visit, context)) return false;
  return true;
}

}  // namespace engine
