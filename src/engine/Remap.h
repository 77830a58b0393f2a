#pragma once

#include <unordered_map>
#include <vector>

#include "engine/Handle.h"

namespace engine {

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
};

}  // namespace engine
