#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/Component.h"
#include "engine/Fields.h"

namespace engine {

// The component types that template files may name: for each, its name as written in the files,
// a factory and the field table that reads, writes and walks its settings. A type is registered
// once, with one line in the list of its layer (RegisterEngineComponents below for the engine,
// the game's list for the game):
//
//   registry.Register<LaserController>("LaserController");   // fields from DescribeFields
//   registry.Register<Light>("Light", [](FieldTable<Light>& t) {  // fields given here
//     t.Add("intensity", &Light::intensity);
//   });
//
// A type without DescribeFields and without a describe function has no fields: a file may name
// it, but any field given for it is an error. A type registered with DescribeFields also has its
// handle fields moved to the copy whenever a template holding it is copied; its own RemapHandles
// is only for references outside the table.
class ComponentRegistry {
 public:
  struct Entry {
    std::string name;
    std::type_index type;
    std::function<std::unique_ptr<Component>()> create;
    // Reads the fields present in `json` into the component (see ReadFields).
    std::function<bool(const Json& json, Component& component, ReadContext& context)> read;
    // Every field of the component, in declaration order.
    std::function<Json(const Component& component)> write;
    // Walks every field value of the component (see VisitFields).
    std::function<void(Component& component, FieldVisitor& visitor)> visit;
    std::vector<std::string> fieldNames;
  };

  ComponentRegistry() = default;
  ComponentRegistry(const ComponentRegistry&) = delete;
  ComponentRegistry& operator=(const ComponentRegistry&) = delete;

  // Registers T with the fields of T::DescribeFields (or none when T has no such function).
  template <class T>
  requires std::is_base_of_v<Component, T> && std::is_default_constructible_v<T>
  void Register(std::string name) {
    if constexpr (DescribedRecord<T>) {
      Add<T>(std::move(name), &FieldTable<T>::Of());
      // Copies of T move its handle fields through the same table (see Scene::Instantiate).
      SetFieldRemap(std::type_index(typeid(T)), &RemapComponentFields<T>);
    } else {
      Add<T>(std::move(name), OwnTable<T>(nullptr));
    }
  }

  // Registers T with fields listed by `describe`, for types that do not describe themselves.
  template <class T>
  requires std::is_base_of_v<Component, T> && std::is_default_constructible_v<T>
  void Register(std::string name, const std::function<void(FieldTable<T>&)>& describe) {
    Add<T>(std::move(name), OwnTable<T>(&describe));
  }

  const Entry* Find(std::string_view name) const;
  const Entry* Find(std::type_index type) const;
  // The entry of the component's own (most derived) type.
  const Entry* Find(const Component& component) const { return Find(typeid(component)); }
  // The registered name of a type, or "<unregistered type>".
  std::string NameOf(std::type_index type) const;
  // Every registered name, sorted.
  std::vector<std::string> Names() const;
  std::size_t Size() const { return entries_.size(); }

 private:
  template <DescribedRecord T>
  static void RemapComponentFields(Component& component, const RemapTable& table) {
    RemapFieldHandles(static_cast<T&>(component), table);
  }

  template <class T>
  const FieldTable<T>* OwnTable(const std::function<void(FieldTable<T>&)>* describe) {
    auto table = std::make_shared<FieldTable<T>>();
    if (describe) (*describe)(*table);
    ownedTables_.push_back(table);
    return table.get();
  }

  template <class T>
  void Add(std::string name, const FieldTable<T>* table) {
    Entry entry{std::move(name),
                std::type_index(typeid(T)),
                [] { return std::make_unique<T>(); },
                [table](const Json& json, Component& component, ReadContext& context) {
                  return ReadFields(*table, json, static_cast<T&>(component), context);
                },
                [table](const Component& component) {
                  return WriteFields(*table, static_cast<const T&>(component));
                },
                [table](Component& component, FieldVisitor& visitor) {
                  VisitFields(*table, static_cast<T&>(component), visitor);
                },
                {}};
    for (const auto& field : table->Fields()) entry.fieldNames.push_back(field->Name());
    Insert(std::move(entry));
  }
  // Throws std::logic_error when the name or the type is registered already for something else;
  // the same type under the same name again is ignored (the first field table stays).
  void Insert(Entry entry);

  std::vector<std::unique_ptr<Entry>> entries_;
  std::map<std::string, const Entry*, std::less<>> byName_;
  std::map<std::type_index, const Entry*> byType_;
  std::vector<std::shared_ptr<void>> ownedTables_;
};

// The engine's own components that templates use (renderers, lights, cameras, UI rectangles).
void RegisterEngineComponents(ComponentRegistry& registry);

}  // namespace engine
