#pragma once

#include <span>

#include "ecs/Check.h"
#include "ecs/System.h"
#include "ecs/World.h"

namespace ecs {

// A system field that Systems::Init points at the group's world; null before. Behaves like a
// World*.
//
//   ecs::WorldField _world{this};
class WorldField final : public SystemField {
 public:
  explicit WorldField(System* owner) : SystemField(owner) {}

  World* get() const { return world_; }
  World* operator->() const {
    Check(world_ != nullptr, "world field used before Systems::Init");
    return world_;
  }
  World& operator*() const { return *operator->(); }
  explicit operator bool() const { return world_ != nullptr; }

 private:
  void Bind(World& world, std::span<const detail::Injection>) override { world_ = &world; }

  World* world_ = nullptr;
};

}  // namespace ecs
