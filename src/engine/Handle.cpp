/*
 * Keeps one table of object pointers, whose ids pair a slot index with a generation. Registering
 * takes a freed slot or appends one and stamps it with the next generation; resolving yields the
 * pointer only while slot and id agree on that generation. Nothing here locks.
 */
#include "engine/Handle.h"

#include <vector>

namespace engine {
namespace {

struct Slot {
  Object* object = nullptr;
  std::uint32_t generation = 0;
};

struct Registry {
  std::vector<Slot> slots{Slot{}};  // slot 0 is never used, so a zero id is always null
  std::vector<std::uint32_t> freeSlots;
  std::uint32_t nextGeneration = 1;
  size_t live = 0;
};

Registry& GetRegistry() {
  static Registry registry;
  return registry;
}

}  // namespace

ObjectId ObjectRegistry::Register(Object* object) {
  Registry& registry = GetRegistry();
  std::uint32_t index;
  // If A held {1, 1} and is gone, B gets {1, 2}; A's old id then resolves to nullptr although slot
  // 1 is in use.
  if (!registry.freeSlots.empty()) {
    index = registry.freeSlots.back();
    registry.freeSlots.pop_back();
  } else {
    index = static_cast<std::uint32_t>(registry.slots.size());
    registry.slots.emplace_back();
  }
  std::uint32_t generation = registry.nextGeneration++;
  // On wrap-around the counter skips 0, which marks a null id.
  if (registry.nextGeneration == 0) registry.nextGeneration = 1;
  registry.slots[index] = {object, generation};
  ++registry.live;
  return {index, generation};
}

void ObjectRegistry::Unregister(ObjectId id) {
  Registry& registry = GetRegistry();
  if (id.index >= registry.slots.size()) return;
  Slot& slot = registry.slots[id.index];
  if (slot.generation != id.generation) return;
  // Resetting the generation to 0 makes the old id stale at once, before the slot is reused.
  slot = {};
  registry.freeSlots.push_back(id.index);
  --registry.live;
}

Object* ObjectRegistry::Resolve(ObjectId id) {
  if (id.generation == 0) return nullptr;
  Registry& registry = GetRegistry();
  if (id.index >= registry.slots.size()) return nullptr;
  const Slot& slot = registry.slots[id.index];
  return slot.generation == id.generation ? slot.object : nullptr;
}

size_t ObjectRegistry::LiveCount() { return GetRegistry().live; }

}  // namespace engine
