#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/TemplateStore.h"

namespace engine {

// Reads template files into a TemplateStore. One file holds one template: a tree of objects with
// their transforms and components. Its resource path is the file's path below the templates
// folder without ".json" ("Obstacles/Lasers/12" from "Obstacles/Lasers/12.json").
//
//   {
//     "tag": "Obstacle",                      // optional; "Untagged"
//     "active": true,                          // optional
//     "transform": {"localPosition": [0, 0, 0], "localEulerAngles": [0, 90, 0],
//                   "localScale": [1, 1, 1]},  // or "localRotation": [x, y, z, w]
//     "components": [
//       {"type": "MeshRenderer", "enabled": true, "fields": {"mesh": "Box"}}
//     ],
//     "children": [{"name": "Body", ...}]      // same form; children need a name
//   }
//
// The root is named after the file ("12"); a "name" given for it must be that name. Handle
// fields name other objects of the same file by path: "." is the root, "Body/Laser" a
// descendant by names (a handle to a component names its object). Every error names the file,
// the object path (from the root's name: "12/Body/Laser"), the component and the field.
class TemplateLoader {
 public:
  explicit TemplateLoader(const ComponentRegistry& registry) : registry_(registry) {}

  // Reads every "*.json" below `folder` (sub-folders included) into `store`, then checks that
  // every template reference in the templates' fields names a template that exists. Returns all
  // errors of all files; when there is any, `store` is cleared, so nothing half-read is used. A
  // missing folder is an error.
  std::vector<std::string> LoadFolder(const std::string& folder, TemplateStore& store);
  // The same, throwing ContentError on errors.
  void LoadFolderOrThrow(const std::string& folder, TemplateStore& store);

  // Reads one template (already parsed) into `store` at `resourcePath`; `context` names the file.
  // On errors the template is not kept and false is returned.
  bool LoadTemplate(const std::string& resourcePath, const Json& json, TemplateStore& store,
                    ReadContext& context);

  // Every template reference inside the components of the templates in `store` that names no
  // template of `store`: "<file>: 12/Body (Spawner): field "prefab": missing template "X"".
  std::vector<std::string> CheckTemplateReferences(const TemplateStore& store) const;

  // The file form of a template tree, as LoadTemplate reads it (components that are not
  // registered are left out).
  Json WriteTemplate(const SceneObject& root) const;

  // The file each template was read from (for messages of later checks).
  const std::map<std::string, std::string, std::less<>>& Files() const { return files_; }

 private:
  const ComponentRegistry& registry_;
  std::map<std::string, std::string, std::less<>> files_;  // resource path -> file
};

}  // namespace engine
