/*
 * Turns JSON files into template trees, writes such trees back as JSON, and checks that references
 * between templates lead somewhere. A tree is read in two passes: Build creates objects and
 * components and queues the components' fields, then ReadFields fills them in, so a handle may
 * point at an object that comes later in the file. Mistakes in the content are gathered in a
 * ReadContext, so one run can report many of them. A template with errors is removed again, and
 * LoadFolder clears the store when anything failed.
 */
#include "engine/TemplateLoader.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/ContentError.h"
#include "engine/Transform.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

bool IsOneOf(std::string_view key, std::initializer_list<std::string_view> keys) {
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// Finds objects of the tree being read by their path below the root.
class TreeResolver final : public ObjectPathResolver {
 public:
  TreeResolver(SceneObject& root, const ComponentRegistry& registry)
      : root_(root), registry_(registry) {}

  // Goes down one name per round, starting below the root, whose own name is not part of the path.
  // For "Body/Laser" the first round finds the root's child "Body", the second finds "Laser" under
  // it and returns, as no slash is left. A leading, trailing or doubled slash produces an empty
  // name and is refused. On failure the result is null and `error` holds the reason.
  SceneObject* Resolve(std::string_view path, std::string& error) const override {
    if (path == ".") return &root_;
    SceneObject* current = &root_;
    std::string_view rest = path;
    while (true) {
      const auto slash = rest.find('/');
      const std::string_view name = rest.substr(0, slash);
      if (name.empty()) {
        error =
            fmt::format("\"{}\" is not an object path (names separated by \"/\", or \".\")", path);
        return nullptr;
      }
      SceneObject* next = nullptr;
      int matches = 0;
      for (Transform* child : current->GetTransform().Children()) {
        if (child->GetObject().name != name) continue;
        // Counting goes on after the first match, so that siblings sharing a name are reported and
        // not settled by their order.
        if (++matches == 1) next = &child->GetObject();
      }
      if (matches == 0) {
        error = fmt::format("no object \"{}\" in this template", path);
        return nullptr;
      }
      if (matches > 1) {
        error = fmt::format("object path \"{}\" is ambiguous: {} objects named \"{}\"", path,
                            matches, name);
        return nullptr;
      }
      current = next;
      if (slash == std::string_view::npos) return current;
      rest = rest.substr(slash + 1);
    }
  }

  std::string TypeName(std::type_index type) const override { return registry_.NameOf(type); }

 private:
  SceneObject& root_;
  const ComponentRegistry& registry_;
};

// A component made in the first pass, whose fields are read once the whole tree exists (so that
// handles may point at any object of the file).
struct PendingFields {
  Component* component;
  const ComponentRegistry::Entry* entry;
  // Points into the parsed document, or at the shared empty object, so the JSON must stay alive
  // and unchanged until ReadFields has run.
  const Json* fields;
  std::string label;
};

// Serves one template: call Build on the root, then ReadFields once. pending_ is not emptied in
// between or afterwards, so a second tree would have the first one's fields read again.
class TreeBuilder {
 public:
  TreeBuilder(const ComponentRegistry& registry, TemplateStore& store, ReadContext& context)
      : registry_(registry), store_(store), context_(context) {}

  // Names, tags, activity, transforms and components of `object` and its children.
  void Build(const Json& json, SceneObject& object, const std::string& objectPath) {
    // The scope objects here and below give errors their place for as long as they live. They need
    // a variable even though nothing reads it, since a temporary would end before the checks that
    // follow.
    auto label = FieldPath::Scope::Label(&context_.Path(), objectPath);
    if (!json.is_object()) {
      context_.Error(ExpectedGot("an object", json));
      return;
    }
    // An unknown key is reported but does not stop the reading, so later mistakes show up in the
    // same run. "name" is allowed but not applied here: the object already got its name when it
    // was created.
    for (auto it = json.begin(); it != json.end(); ++it) {
      if (!IsOneOf(it.key(), {"name", "tag", "active", "transform", "components", "children"})) {
        context_.Error(
            fmt::format("unknown key \"{}\" (an object has name, tag, active, "
                        "transform, components and children)",
                        it.key()));
      }
    }
    if (auto tag = json.find("tag"); tag != json.end()) {
      auto field = FieldPath::Scope::Field(&context_.Path(), "tag");
      FieldCodec<std::string>::Read(*tag, object.tag, context_);
    }
    if (auto active = json.find("active"); active != json.end()) {
      auto field = FieldPath::Scope::Field(&context_.Path(), "active");
      bool value = true;
      if (FieldCodec<bool>::Read(*active, value, context_)) object.SetActive(value);
    }
    if (auto transform = json.find("transform"); transform != json.end()) {
      ReadTransform(*transform, object.GetTransform(), objectPath);
    }
    if (auto components = json.find("components"); components != json.end()) {
      ReadComponents(*components, object, objectPath);
    }
    if (auto children = json.find("children"); children != json.end()) {
      ReadChildren(*children, object, objectPath);
    }
  }

  // The second pass: every component's fields, with handles resolved inside the tree.
  void ReadFields(SceneObject& root) {
    // Registered only for this pass, because paths can be resolved only when the whole tree
    // exists.
    TreeResolver resolver(root, registry_);
    context_.Provide<ObjectPathResolver>(&resolver);
    for (const PendingFields& pending : pending_) {
      auto label = FieldPath::Scope::Label(&context_.Path(), pending.label);
      pending.entry->read(*pending.fields, *pending.component, context_);
    }
    // The resolver is a local variable, so the context must not keep a pointer to it after the
    // return.
    context_.Provide<ObjectPathResolver>(nullptr);
  }

 private:
  void ReadTransform(const Json& json, Transform& transform, const std::string& objectPath) {
    auto label = FieldPath::Scope::Label(&context_.Path(), objectPath + " (transform)");
    if (!json.is_object()) {
      context_.Error(ExpectedGot("an object", json));
      return;
    }
    // Both keys describe the same rotation, so the result would depend on which is read last.
    if (json.contains("localRotation") && json.contains("localEulerAngles")) {
      context_.Error("give localRotation or localEulerAngles, not both");
    }
    for (auto it = json.begin(); it != json.end(); ++it) {
      // This scope names the key, which is why the unknown-field message below does not.
      auto field = FieldPath::Scope::Field(&context_.Path(), it.key());
      if (it.key() == "localPosition") {
        FieldCodec<glm::vec3>::Read(*it, transform.localPosition, context_);
      } else if (it.key() == "localRotation") {
        FieldCodec<glm::quat>::Read(*it, transform.localRotation, context_);
      } else if (it.key() == "localEulerAngles") {
        // The angles are read into a local and applied through the setter, so a failed read leaves
        // the rotation as it was.
        glm::vec3 degrees{0.f};
        if (FieldCodec<glm::vec3>::Read(*it, degrees, context_)) {
          transform.SetLocalEulerAngles(degrees);
        }
      } else if (it.key() == "localScale") {
        FieldCodec<glm::vec3>::Read(*it, transform.localScale, context_);
      } else {
        context_.Error("unknown transform field");
      }
    }
  }

  // Creates a component for each valid entry and queues its fields for ReadFields. A faulty entry
  // is reported and skipped, and the entries after it are still checked.
  void ReadComponents(const Json& json, SceneObject& object, const std::string& objectPath) {
    if (!json.is_array()) {
      auto field = FieldPath::Scope::Field(&context_.Path(), "components");
      context_.Error(ExpectedGot("an array", json));
      return;
    }
    for (std::size_t i = 0; i < json.size(); ++i) {
      const Json& item = json[i];
      auto label = FieldPath::Scope::Label(&context_.Path(),
                                           fmt::format("{} (components[{}])", objectPath, i));
      if (!item.is_object()) {
        context_.Error(ExpectedGot("an object", item));
        continue;
      }
      // Remembers faults that let the checks of this entry go on. A missing or unknown type ends
      // them at once, as there is then nothing to create.
      bool ok = true;
      for (auto it = item.begin(); it != item.end(); ++it) {
        if (!IsOneOf(it.key(), {"type", "enabled", "fields"})) {
          context_.Error(fmt::format(
              "unknown key \"{}\" (a component has type, enabled and fields)", it.key()));
          ok = false;
        }
      }
      const auto type = item.find("type");
      if (type == item.end() || !type->is_string()) {
        context_.Error("a component needs a \"type\" (the registered name)");
        continue;
      }
      const std::string& typeName = type->get_ref<const std::string&>();
      const ComponentRegistry::Entry* entry = registry_.Find(typeName);
      if (!entry) {
        context_.Error(fmt::format("unknown component \"{}\"", typeName));
        continue;
      }
      bool enabled = true;
      if (auto flag = item.find("enabled"); flag != item.end()) {
        auto field = FieldPath::Scope::Field(&context_.Path(), "enabled");
        // The read stands before `&& ok` so that it runs, and reports its own errors, even when an
        // earlier check has failed.
        ok = FieldCodec<bool>::Read(*flag, enabled, context_) && ok;
      }
      // Static because pending_ keeps a pointer to it beyond this call. A component without
      // "fields" is thus still read, from an empty object.
      static const Json kNoFields = Json::object();
      const Json* fields = &kNoFields;
      if (auto given = item.find("fields"); given != item.end()) fields = &*given;
      if (!ok) continue;
      Component* component = object.AddComponent(entry->create());
      component->SetEnabled(enabled);
      // The label is stored as text, since the scopes opened here are gone when the second pass
      // reports errors.
      pending_.push_back({component, entry, fields, fmt::format("{} ({})", objectPath, typeName)});
    }
  }

  void ReadChildren(const Json& json, SceneObject& object, const std::string& objectPath) {
    if (!json.is_array()) {
      auto field = FieldPath::Scope::Field(&context_.Path(), "children");
      context_.Error(ExpectedGot("an array", json));
      return;
    }
    for (std::size_t i = 0; i < json.size(); ++i) {
      const Json& child = json[i];
      // Children are named by index, as in "Ship (children[2])", only until their name is known to
      // be usable; after that, errors give the path made of names.
      const std::string place = fmt::format("{} (children[{}])", objectPath, i);
      const auto name = child.is_object() ? child.find("name") : child.end();
      if (!child.is_object() || name == child.end() || !name->is_string() ||
          name->get_ref<const std::string&>().empty()) {
        auto label = FieldPath::Scope::Label(&context_.Path(), place);
        context_.Error(child.is_object() ? "a child object needs a \"name\" (a non-empty string)"
                                         : ExpectedGot("an object", child));
        continue;
      }
      const std::string& childName = name->get_ref<const std::string&>();
      // TreeResolver splits paths at "/" and takes "." for the root, so no path could lead to an
      // object with such a name.
      if (childName.find('/') != std::string::npos || childName == ".") {
        auto label = FieldPath::Scope::Label(&context_.Path(), place);
        context_.Error(
            fmt::format("\"{}\" cannot be an object name (no \"/\", not \".\")", childName));
        continue;
      }
      SceneObject* created = store_.CreateChild(object, childName);
      // Depth first: this child's whole branch is built before the next child is looked at, and
      // pending_ is filled in that order.
      Build(child, *created, objectPath + "/" + childName);
    }
  }

  const ComponentRegistry& registry_;
  TemplateStore& store_;
  ReadContext& context_;
  std::vector<PendingFields> pending_;
};

// "12/Body/Laser": the object's path from its root's name.
std::string DisplayPath(const SceneObject& object) {
  std::string path = object.name;
  for (const SceneObject* parent = object.ParentObject(); parent; parent = parent->ParentObject()) {
    path = parent->name + "/" + path;
  }
  return path;
}

}  // namespace

// Builds the template directly in the store under `resourcePath` and takes it out again if reading
// it added an error. The result tells whether it stayed.
bool TemplateLoader::LoadTemplate(const std::string& resourcePath, const Json& json,
                                  TemplateStore& store, ReadContext& context) {
  // The context may already hold errors, so success means that the count has not grown, not that
  // it is zero.
  const std::size_t errorsBefore = context.ErrorCount();
  // "Enemies/Boss" gives the root name "Boss"; a path without a slash is used whole.
  const auto slash = resourcePath.rfind('/');
  const std::string rootName =
      slash == std::string::npos ? resourcePath : resourcePath.substr(slash + 1);
  SceneObject* root = store.Create(resourcePath, rootName);
  if (json.is_object()) {
    // The name may be left out, but if given it must equal the file's. Comparing as JSON also
    // catches values that are not text, such as a number. Build reports a document that is not an
    // object.
    if (auto name = json.find("name"); name != json.end() && *name != Json(rootName)) {
      auto label = FieldPath::Scope::Label(&context.Path(), rootName);
      context.Error(
          fmt::format("the root is named after its file (\"{}\"), not {}", rootName, name->dump()));
    }
  }
  TreeBuilder builder(registry_, store, context);
  builder.Build(json, *root, rootName);
  builder.ReadFields(*root);
  // Kept for CheckTemplateReferences, which runs when the contexts of the single files are gone.
  files_[resourcePath] = context.File();
  if (context.ErrorCount() != errorsBefore) {
    store.Remove(resourcePath);
    return false;
  }
  return true;
}

// Loads each .json file in the folder and its subfolders, all or nothing: an empty list means
// success, and any error leaves the store cleared.
std::vector<std::string> TemplateLoader::LoadFolder(const std::string& folder,
                                                    TemplateStore& store) {
  std::vector<std::string> errors;
  std::error_code error;
  if (!fs::is_directory(folder, error)) {
    errors.push_back(folder + ": the templates folder does not exist");
    store.Clear();
    return errors;
  }
  std::vector<fs::path> files;
  // Advanced with increment(error), because ++ would throw on a folder that cannot be read. Such
  // an error ends the loop and is reported below, and the files found so far are still read for
  // their own mistakes.
  for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error)) {
    if (it->is_regular_file(error) && it->path().extension() == ".json") {
      files.push_back(it->path());
    }
  }
  if (error) errors.push_back(folder + ": cannot be listed: " + error.message());
  // Directory order is unspecified; sorting gives the same load order and error order on each run.
  std::sort(files.begin(), files.end());

  for (const fs::path& file : files) {
    // For the folder "templates", "templates/Enemies/Boss.json" becomes "Enemies/Boss".
    // generic_string writes "/" on every platform, and LoadTemplate searches for that character.
    fs::path relative = file.lexically_relative(folder);
    const std::string resourcePath = relative.replace_extension().generic_string();
    // The relative path is worked out anew, since replace_extension has just changed `relative` in
    // place and errors should show the full file name.
    ReadContext context((fs::path(folder) / file.lexically_relative(folder)).generic_string());
    Json json;
    if (ReadJsonFile(file.string(), json, context)) {
      LoadTemplate(resourcePath, json, store, context);
    }
    errors.insert(errors.end(), context.Errors().begin(), context.Errors().end());
  }
  // Checked only when all files loaded without errors. Otherwise a template removed for its own
  // mistakes would also be reported as missing wherever it is referred to.
  if (errors.empty()) errors = CheckTemplateReferences(store);
  if (!errors.empty()) store.Clear();
  return errors;
}

// By the time this throws, LoadFolder has already cleared the store; the exception carries the
// complete list of errors.
void TemplateLoader::LoadFolderOrThrow(const std::string& folder, TemplateStore& store) {
  auto errors = LoadFolder(folder, store);
  if (!errors.empty()) throw ContentError(std::move(errors));
}

std::vector<std::string> TemplateLoader::CheckTemplateReferences(const TemplateStore& store) const {
  std::vector<std::string> errors;
  for (const std::string& path : store.List("")) {
    const SceneObject* root = store.Get(path);
    auto file = files_.find(path);
    // A template that this loader did not read has no file entry and is reported by its store
    // path.
    const std::string fileName = file != files_.end() ? file->second : path;
    // True takes in inactive objects, whose references must be valid too.
    root->VisitTree(true, [&](const SceneObject& object) {
      for (const auto& component : object.Components()) {
        const ComponentRegistry::Entry* entry = registry_.Find(*component);
        if (!entry) continue;
        const std::string label = fmt::format("{} ({})", DisplayPath(object), entry->name);
        FieldVisitor visitor(true);
        visitor.On<TemplateRef>([&](TemplateRef& ref) {
          // An empty reference means that none was chosen and is accepted. The visitor is captured
          // so that its path can be asked for while it stands at this field.
          if (ref.Empty() || store.Has(ref.path)) return;
          errors.push_back(fmt::format("{}: {}: {}: missing template \"{}\"", fileName, label,
                                       visitor.Path().Describe(), ref.path));
        });
        entry->visit(*component, visitor);
      }
      return true;
    });
  }
  return errors;
}

// Writes the format that Build reads and leaves out what a new object has anyway: the tag
// "Untagged", active, enabled, and empty lists. The pose is always written, with the rotation as a
// quaternion, so a file that gave localEulerAngles comes back with localRotation.
Json TemplateLoader::WriteTemplate(const SceneObject& root) const {
  Json json = Json::object();
  json["name"] = root.name;
  if (root.tag != "Untagged") json["tag"] = root.tag;
  if (!root.ActiveSelf()) json["active"] = false;
  const Transform& transform = root.GetTransform();
  Json pose = Json::object();
  pose["localPosition"] = FieldCodec<glm::vec3>::Write(transform.localPosition);
  pose["localRotation"] = FieldCodec<glm::quat>::Write(transform.localRotation);
  pose["localScale"] = FieldCodec<glm::vec3>::Write(transform.localScale);
  json["transform"] = std::move(pose);
  Json components = Json::array();
  for (const auto& component : root.Components()) {
    // The transform is also in the component list, but it has been written under its own key.
    if (component.get() == &transform) continue;
    const ComponentRegistry::Entry* entry = registry_.Find(*component);
    // Without a registry entry there is no type name or writer, so the component is left out of
    // the result.
    if (!entry) continue;
    Json item = Json::object();
    item["type"] = entry->name;
    if (!component->IsEnabled()) item["enabled"] = false;
    item["fields"] = entry->write(*component);
    components.push_back(std::move(item));
  }
  if (!components.empty()) json["components"] = std::move(components);
  Json children = Json::array();
  for (const Transform* child : transform.Children()) {
    children.push_back(WriteTemplate(child->GetObject()));
  }
  if (!children.empty()) json["children"] = std::move(children);
  return json;
}

}  // namespace engine
