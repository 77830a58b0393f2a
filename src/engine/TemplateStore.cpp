/*
 * Owns object trees by resource path: a Tree's vector owns the objects, while their Transform
 * links give the tree its shape. treeOf_ leads from an object back to its tree, which is how
 * CreateChild knows where to add, so it must change together with roots_. Create comes first and
 * makes the root.
 */
#include "engine/TemplateStore.h"

#include "engine/Transform.h"

namespace engine {

TemplateStore::~TemplateStore() { Clear(); }

SceneObject* TemplateStore::Create(const std::string& path, std::string rootName) {
  auto existing = roots_.find(path);
  if (existing != roots_.end()) {
    // Unlinks the transforms before the objects are destroyed one after another, so none is left
    // pointing at one already gone.
    for (auto& object : existing->second.objects) {
      treeOf_.erase(object.get());
      object->GetTransform().DetachAll();
    }
    roots_.erase(existing);
  }
  Tree& tree = roots_[path];
  tree.objects.push_back(std::make_unique<SceneObject>(std::move(rootName), nullptr));
  // This address stays valid while other paths come and go, since std::map does not move its
  // nodes.
  treeOf_[tree.objects.front().get()] = &tree;
  return tree.objects.front().get();
}

SceneObject* TemplateStore::CreateChild(SceneObject& parent, std::string name) {
  auto it = treeOf_.find(&parent);
  // A parent that is not from this store gives nullptr.
  if (it == treeOf_.end()) return nullptr;
  Tree& tree = *it->second;
  tree.objects.push_back(std::make_unique<SceneObject>(std::move(name), nullptr));
  SceneObject* child = tree.objects.back().get();
  treeOf_[child] = &tree;
  child->GetTransform().SetParent(&parent.GetTransform(), false);
  return child;
}

SceneObject* TemplateStore::Get(std::string_view path) const {
  auto it = roots_.find(path);
  return it == roots_.end() ? nullptr : it->second.objects.front().get();
}

std::vector<std::string> TemplateStore::List(std::string_view folder) const {
  std::string prefix(folder);
  // The added slash keeps "Props" from matching "PropsOld/1"; an empty folder lists everything.
  if (!prefix.empty() && prefix.back() != '/') prefix += '/';
  std::vector<std::string> paths;
  for (const auto& [path, tree] : roots_)
    if (path.rfind(prefix, 0) == 0) paths.push_back(path);
  return paths;
}

bool TemplateStore::Remove(std::string_view path) {
  auto it = roots_.find(path);
  if (it == roots_.end()) return false;
  for (auto& object : it->second.objects) {
    treeOf_.erase(object.get());
    object->GetTransform().DetachAll();
  }
  roots_.erase(it);
  return true;
}

void TemplateStore::Clear() {
  for (auto& [path, tree] : roots_)
    for (auto& object : tree.objects) object->GetTransform().DetachAll();
  roots_.clear();
  treeOf_.clear();
}

}  // namespace engine
