#pragma once

#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "ecs/System.h"
#include "ecs/TypeId.h"
#include "ecs/World.h"

namespace ecs {

// An ordered group of systems over one world: the frame's run-systems, or a part of them (a group
// is itself a system, so a group can be a member of another and runs at its place in the order).
//
// Use, in this order: Add the systems, Inject the shared objects and register the OneFrame types
// (these three in any order), then Init once, Run once per frame, Destroy once.
class Systems final : public InitSystem, public RunSystem, public DestroySystem {
 public:
  explicit Systems(World& world);
  ~Systems() override;

  // Appends a system; systems run in the order they were added. Only before Init.
  System& Add(std::unique_ptr<System> system);
  template <typename T, typename... Args>
  T& Add(Args&&... args) {
    static_assert(std::is_base_of_v<System, T>, "a system derives from ecs::System");
    auto system = std::make_unique<T>(std::forward<Args>(args)...);
    T& result = *system;
    Add(std::move(system));
    return result;
  }

  // Hands the object to every Inject<T> field (exactly this T) of every system of the group,
  // including systems added later and the members of nested groups; the fields are filled at
  // Init. Objects are applied in the order given, so of two objects of one type the later wins,
  // and a nested group's own objects win over its parent's. Only before Init.
  template <typename T>
  Systems& Inject(T* object) {
    Check(state_ == State::Building, "Inject after Systems::Init");
    injections_.push_back(
        {detail::TypeIdOf<T>(), const_cast<void*>(static_cast<const void*>(object))});
    return *this;
  }

  // Makes T a one-frame component: at the end of every Run, after the last system of this group,
  // every T is removed from every entity (an entity left without components is deleted). A T
  // added during a Run is thus seen by every later system of that Run and gone before the next.
  template <ComponentValue T>
  Systems& OneFrame() {
    const detail::TypeId type = detail::TypeIdOf<T>();
    for (const OneFrameType& known : oneFrameTypes_) {
      if (known.type == type) return *this;
    }
    oneFrameTypes_.push_back({type, [](World& world) { world.DelAll<T>(); }});
    return *this;
  }

  // Fills the fields of every system (world, filters, injected objects), then calls each Init()
  // in the order added. A nested group fills its own members' fields when its turn comes, with
  // the objects of its parent followed by its own. Once only.
  void Init() override;
  // Calls each Run() in the order added, then removes the one-frame components. Init must have
  // run, and Destroy not yet.
  void Run() override;
  // Calls each Destroy() in the reverse of the order added; nothing when Init never ran. A second
  // call does nothing. The systems themselves are freed with the group.
  void Destroy() override;

  // The first system of type T in this group (not in nested groups), or null. For tools and
  // tests that watch a running group; systems talk through the world and events instead.
  template <typename T>
  T* Find() const {
    for (const std::unique_ptr<System>& system : systems_) {
      if (T* found = dynamic_cast<T*>(system.get())) return found;
    }
    return nullptr;
  }
  // The place of the first system of type T in this group's order (from 0), or -1; for tests
  // that check the order.
  template <typename T>
  int IndexOf() const {
    for (size_t i = 0; i < systems_.size(); ++i) {
      if (dynamic_cast<T*>(systems_[i].get())) return static_cast<int>(i);
    }
    return -1;
  }

 private:
  enum class State { Building, Running, Destroyed };
  struct OneFrameType {
    detail::TypeId type;
    void (*removeAll)(World& world);
  };

  std::vector<std::unique_ptr<System>> systems_;
  std::vector<InitSystem*> initSystems_;
  std::vector<RunSystem*> runSystems_;
  std::vector<DestroySystem*> destroySystems_;
  std::vector<detail::Injection> inherited_;   // the parent group's objects, set by the parent
  std::vector<detail::Injection> injections_;  // this group's own objects
  std::vector<OneFrameType> oneFrameTypes_;
  State state_ = State::Building;
};

}  // namespace ecs
