#pragma once

#include <tuple>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/Handle.h"

namespace engine {

class Component;

// Old-to-new identities of the objects of a copied tree. Copying a template fills it; every
// component's handles that point into the source tree are then moved to the copies.
struct RemapTable {
  std::unordered_map<std::uint64_t, ObjectId> ids;

  static std::uint64_t Key(ObjectId id) { return (std::uint64_t(id.index) << 32) | id.generation; }
  void Add(ObjectId from, ObjectId to) { ids[Key(from)] = to; }

  template <typename T>
  void Remap(Handle<T>& handle) const {
    auto it = ids.find(Key(handle.Id()));
    if (it != ids.end()) handle.SetId(it->second);
  }
  template <typename T>
  void Remap(std::vector<Handle<T>>& handles) const {
    for (auto& handle : handles) Remap(handle);
  }
  // Every handle (or list of handles) of a component's HandleFields().
  template <typename... Fields>
  void Remap(std::tuple<Fields&...> fields) const {
    std::apply([&](auto&... field) { (Remap(field), ...); }, fields);
  }
};

// Moves the handle fields of one component type that lists its fields (see Fields.h). The
// component registry sets one per such type, built from the type's field table; a template copy
// runs it on every component of that type in the copy, then the component's own RemapHandles
// (for references it fills in at run time, outside the table). Kept per type rather than per
// registry: every registry of the process builds the same one from the same table.
using FieldRemap = void (*)(Component& component, const RemapTable& table);
void SetFieldRemap(std::type_index type, FieldRemap remap);
// The remap of `type`, or nullptr when no registry has registered the type with fields.
FieldRemap FindFieldRemap(std::type_index type);

}  // namespace engine
