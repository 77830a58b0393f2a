#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "ecs/Check.h"

namespace ecs {

class FilterBase;
class World;

// The type-independent half of a component pool: which entity owns which storage slot, when each
// component was added, and which filters include the type. Lookups here are plain vector reads;
// only the World's structural changes (delete an entity, clear the world) go through the two
// virtual calls, once per pool and never per component access.
class PoolBase {
 public:
  static constexpr std::uint32_t kNoOwner = std::numeric_limits<std::uint32_t>::max();

  PoolBase() = default;
  PoolBase(const PoolBase&) = delete;
  PoolBase& operator=(const PoolBase&) = delete;
  virtual ~PoolBase() = default;

  bool Has(std::uint32_t entityIndex) const {
    return entityIndex < slotOf_.size() && slotOf_[entityIndex] >= 0;
  }
  // Components of this type held now.
  int Count() const { return count_; }

 protected:
  // Takes a free slot (or a new one at the end) for the entity and returns it.
  int AcquireSlot(std::uint32_t entityIndex, std::uint64_t stamp);
  // Frees the entity's slot and returns it; the caller destroys the value in it.
  int ReleaseSlot(std::uint32_t entityIndex);
  int SlotOf(std::uint32_t entityIndex) const { return slotOf_[entityIndex]; }
  void ForgetAllSlots();

 private:
  friend class World;

  // Destroys the entity's component. The World has already taken it out of every filter.
  virtual void RemoveAt(std::uint32_t entityIndex) = 0;
  // Destroys every component and gives the storage back.
  virtual void RemoveEverything() = 0;

  std::size_t SlotCount() const { return ownerOf_.size(); }
  std::uint32_t OwnerOf(std::size_t slot) const { return ownerOf_[slot]; }
  std::uint64_t StampOf(std::uint32_t entityIndex) const { return stamps_[entityIndex]; }

  std::vector<int> slotOf_;             // by entity index; -1 when the entity has no component
  std::vector<std::uint64_t> stamps_;   // by entity index; the World's add counter at the add
  std::vector<std::uint32_t> ownerOf_;  // by slot; kNoOwner for a free slot
  std::vector<int> freeSlots_;          // reused last-freed first
  std::vector<FilterBase*> filters_;    // filters that include this type, owned by the World
  int count_ = 0;
};

// Storage of one component type. Values live in a deque, so a reference to a component stays
// valid while other components of the type are added or removed (adding during a filter loop is
// safe); freed slots are reused, so a warm pool adds and removes without allocating.
template <typename T>
class Pool final : public PoolBase {
 public:
  T& Get(std::uint32_t entityIndex) {
    Check(Has(entityIndex), "the entity has no component of this type");
    return *values_[static_cast<std::size_t>(SlotOf(entityIndex))];
  }
  const T& Get(std::uint32_t entityIndex) const {
    Check(Has(entityIndex), "the entity has no component of this type");
    return *values_[static_cast<std::size_t>(SlotOf(entityIndex))];
  }
  T* TryGet(std::uint32_t entityIndex) {
    return Has(entityIndex) ? &*values_[static_cast<std::size_t>(SlotOf(entityIndex))] : nullptr;
  }
  const T* TryGet(std::uint32_t entityIndex) const {
    return Has(entityIndex) ? &*values_[static_cast<std::size_t>(SlotOf(entityIndex))] : nullptr;
  }

 private:
  friend class World;

  // Constructs the entity's component from args (none: value-initialised). The entity must not
  // have one yet.
  template <typename... Args>
  T& Emplace(std::uint32_t entityIndex, std::uint64_t stamp, Args&&... args) {
    const auto slot = static_cast<std::size_t>(AcquireSlot(entityIndex, stamp));
    if (slot == values_.size()) values_.emplace_back();
    return values_[slot].emplace(std::forward<Args>(args)...);
  }
  // Rebuilds the entity's existing component in place, at the same address.
  template <typename... Args>
  T& Replace(std::uint32_t entityIndex, Args&&... args) {
    return values_[static_cast<std::size_t>(SlotOf(entityIndex))].emplace(
        std::forward<Args>(args)...);
  }

  void RemoveAt(std::uint32_t entityIndex) override {
    values_[static_cast<std::size_t>(ReleaseSlot(entityIndex))].reset();
  }
  void RemoveEverything() override {
    values_.clear();
    values_.shrink_to_fit();
    ForgetAllSlots();
  }

  std::deque<std::optional<T>> values_;  // by slot
};

}  // namespace ecs
