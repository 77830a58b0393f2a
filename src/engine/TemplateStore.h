#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/SceneObject.h"

namespace engine {

// Object trees kept outside the scene, addressed by resource path ("Obstacles/Lasers/12").
// Their components never get life-cycle calls; Scene::Instantiate copies them into the scene.
class TemplateStore {
 public:
  TemplateStore() = default;
  TemplateStore(const TemplateStore&) = delete;
  TemplateStore& operator=(const TemplateStore&) = delete;
  ~TemplateStore();

  // A new, empty template tree root (replacing one at the same path) or a child of a template.
  SceneObject* Create(const std::string& path, std::string rootName);
  SceneObject* CreateChild(SceneObject& parent, std::string name);

  SceneObject* Get(std::string_view path) const;
  bool Has(std::string_view path) const { return Get(path) != nullptr; }
  // Paths directly or indirectly under a folder ("Props/City"), in path order.
  std::vector<std::string> List(std::string_view folder) const;
  size_t Count() const { return roots_.size(); }
  // Drops one template tree; false when there is none at `path`.
  bool Remove(std::string_view path);
  void Clear();

 private:
  struct Tree {
    std::vector<std::unique_ptr<SceneObject>> objects;  // objects[0] is the root
  };
  std::map<std::string, Tree, std::less<>> roots_;
  std::map<const SceneObject*, Tree*> treeOf_;
};

}  // namespace engine
