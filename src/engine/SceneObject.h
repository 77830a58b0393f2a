#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"

namespace engine {

class Component;
class Scene;
class Transform;

// A named object of the scene (or of a template, outside the scene): a tag, its own active flag,
// a Transform and further components. Its effective activity follows its parents. Scene objects
// are owned by their scene (or template store); refer to them with Handle<SceneObject>.
class SceneObject final : public Object {
 public:
  std::string name;
  std::string tag = "Untagged";

  SceneObject(std::string objectName, Scene* scene);
  ~SceneObject() override;
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  Transform& GetTransform() const { return *transform_; }
  Scene* GetScene() const { return scene_; }
  bool IsTemplate() const { return scene_ == nullptr; }

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const;
  // Activating runs OnCreate/OnEnable for the components that become live (children too);
  // deactivating runs OnDisable and stops their routines.
  void SetActive(bool active);
  bool CompareTag(std::string_view other) const { return tag == other; }
  bool IsDestroying() const { return destroying_; }

  // Adds a component. On an object that is active in the hierarchy its OnCreate and OnEnable run
  // at once; OnStart follows in the next start phase.
  template <typename T, typename... Args>
  T* AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    Attach(std::move(component));
    return raw;
  }
  // Adds an existing component (a copy from a template, a component made by a factory).
  Component* AddComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    Attach(std::move(component));
    return raw;
  }

  template <typename T>
  T* GetComponent() const {
    for (const auto& component : components_)
      if (auto* match = dynamic_cast<T*>(component.get())) return match;
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> found;
    for (const auto& component : components_)
      if (auto* match = dynamic_cast<T*>(component.get())) found.push_back(match);
    return found;
  }
  // Depth first, this object first; inactive objects are skipped unless asked for.
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    T* found = nullptr;
    VisitTree(includeInactive, [&](const SceneObject& object) {
      if (!found) found = object.GetComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> found;
    VisitTree(includeInactive, [&](const SceneObject& object) {
      for (T* match : object.GetComponents<T>()) found.push_back(match);
      return true;
    });
    return found;
  }
  // This object first, then its parents.
  template <typename T>
  T* GetComponentInParent() const {
    for (const SceneObject* object = this; object; object = object->ParentObject())
      if (T* found = object->GetComponent<T>()) return found;
    return nullptr;
  }

  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
  const SceneObject* ParentObject() const;

  // Visits this object and its descendants depth first until the visitor returns false.
  template <typename Visitor>
  bool VisitTree(bool includeInactive, Visitor&& visitor) const {
    return VisitTreeWith(
        includeInactive,
        [](const SceneObject& object, void* context) {
          return (*static_cast<std::remove_reference_t<Visitor>*>(context))(object);
        },
        &visitor);
  }

 private:
  friend class Scene;
  friend class Component;
  friend class TemplateStore;

  void Attach(std::unique_ptr<Component> component);
  std::unique_ptr<Component> Detach(Component* component);
  void RefreshLiveness();  // after an activity change of this object or a parent
  bool VisitTreeWith(bool includeInactive, bool (*visit)(const SceneObject&, void*),
                     void* context) const;

  Scene* scene_;
  Transform* transform_;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool destroying_ = false;
};

}  // namespace engine

namespace engine {

template <typename T>
T* Component::GetComponent() const {
  return object_->GetComponent<T>();
}

template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return object_->GetComponentInChildren<T>(includeInactive);
}

}  // namespace engine

// Users of scene objects always get the complete Transform.
#include "engine/Transform.h"
