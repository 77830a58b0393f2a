#pragma once

#include <atomic>
#include <cstddef>

namespace ecs::detail {

// A small dense number per C++ type, the same in every translation unit of the program. Worlds
// index their pools and filters by it, so a lookup is a vector access instead of a hash.
using TypeId = std::size_t;

inline TypeId NextTypeId() {
  static std::atomic<TypeId> next{0};
  return next.fetch_add(1, std::memory_order_relaxed);
}

template <typename T>
TypeId TypeIdOf() {
  static const TypeId id = NextTypeId();
  return id;
}

}  // namespace ecs::detail
