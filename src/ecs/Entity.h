#pragma once

#include <cstdint>

namespace ecs {

// Identity of an entity in a World: a slot index and the generation the slot had when the entity
// took it. Deleting an entity moves its slot to the next generation, so an old id never names a
// later entity; a slot whose generation would wrap around is retired instead of reused.
struct Entity {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;  // 0 means "no entity"; live entities start at 1

  bool IsNull() const { return generation == 0; }
  bool operator==(const Entity&) const = default;
};

}  // namespace ecs
