#pragma once

#include <span>
#include <vector>

#include "ecs/TypeId.h"

namespace ecs {

class Systems;
class SystemField;
class World;

namespace detail {

// One object handed to Systems::Inject, with the exact type it was handed in as.
struct Injection {
  TypeId type;
  void* object;
};

}  // namespace detail

// Base of every system. A system implements any combination of InitSystem, RunSystem and
// DestroySystem (which inherit this base virtually, so one class can be all three) and is owned
// by the Systems group it was added to. Systems are neither copied nor moved: their fields
// (Inject, FilterField, WorldField) register themselves with the system that holds them.
class System {
 public:
  System() = default;
  System(const System&) = delete;
  System& operator=(const System&) = delete;
  virtual ~System() = default;

  // The world of the group; available from Systems::Init on (before the first Init() runs).
  World& GetWorld() const;

 private:
  friend class SystemField;
  friend class Systems;

  std::vector<SystemField*> fields_;  // in declaration order
  World* world_ = nullptr;
};

// Init() runs once, from Systems::Init, after every field of every system of the group has been
// filled, in the order the systems were added.
class InitSystem : public virtual System {
 public:
  virtual void Init() = 0;
};

// Run() runs once per Systems::Run (once per frame), in the order the systems were added.
class RunSystem : public virtual System {
 public:
  virtual void Run() = 0;
};

// Destroy() runs once, from Systems::Destroy, in the reverse of the order the systems were added,
// so a system is torn down before the ones it was set up after.
class DestroySystem : public virtual System {
 public:
  virtual void Destroy() = 0;
};

// Base of the fields a system declares to be filled by its group at Systems::Init. A field
// registers with the system it is constructed with (`Inject<GameManager> _gameManager{this};`),
// so it must be a member of that system.
class SystemField {
 public:
  SystemField(const SystemField&) = delete;
  SystemField& operator=(const SystemField&) = delete;

 protected:
  explicit SystemField(System* owner);
  virtual ~SystemField() = default;

 private:
  friend class Systems;

  // Called once by Systems::Init with the group's world and the injected objects in the order
  // they were given.
  virtual void Bind(World& world, std::span<const detail::Injection> injections) = 0;
};

}  // namespace ecs
