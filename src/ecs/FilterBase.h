#pragma once

#include <cstdint>
#include <vector>

#include "ecs/Entity.h"

namespace ecs {

class PoolBase;
class World;

// The type-independent half of a filter: the list of entities that have every included
// component, in the order in which they came to match (an entity that stops matching leaves the
// list and the others keep their order; no swap-remove). The World keeps the list up to date as
// components are added and removed.
//
// While the filter is being iterated it is locked (a counter, so nested loops over the same
// filter work): an entity that stops matching is blanked in place and skipped by every running
// loop, and an entity that starts matching is held back. When the outermost loop ends, the
// blanks are closed up and the held-back entities are appended in the order they matched. So a
// loop visits each entity at most once, never visits one that stopped matching before it was
// reached, and never visits one that started matching during the loop.
class FilterBase {
 public:
  FilterBase(const FilterBase&) = delete;
  FilterBase& operator=(const FilterBase&) = delete;
  virtual ~FilterBase() = default;

  // Entities a loop started now would visit: matched ones, without those that stopped matching
  // or are held back during a running loop.
  int Count() const { return count_; }
  bool IsEmpty() const { return count_ == 0; }
  bool IsLocked() const { return lockCount_ > 0; }

  // The entity at a loop position. During a loop a position whose entity stopped matching holds
  // the null entity; the loops themselves never yield such a position.
  Entity GetEntity(int position) const;

  // Keeps the filter locked for as long as it lives; the loops hold one each.
  class Lock {
   public:
    explicit Lock(FilterBase* filter);
    Lock(const Lock& other);
    Lock& operator=(const Lock& other);
    ~Lock();

   private:
    FilterBase* filter_;
  };

 protected:
  explicit FilterBase(std::vector<PoolBase*> includes);

  // The first position at or after `position` that holds an entity (or the list's size).
  int NextListed(int position) const;
  int ListSize() const { return static_cast<int>(entities_.size()); }

 private:
  friend class World;

  static constexpr int kAbsent = -1;
  static constexpr int kHeldBack = -2;

  bool Matches(std::uint32_t entityIndex) const;
  bool Contains(std::uint32_t entityIndex) const;
  // The World's notifications: the entity now has every included component / lost one of them.
  void OnMatched(Entity entity);
  void OnUnmatched(Entity entity);
  // Drops every entity and gives the storage back (the World is being cleared).
  void Clear();

  void AddLock() { ++lockCount_; }
  void ReleaseLock();
  void CloseBlanks();

  std::vector<PoolBase*> includes_;
  std::vector<Entity> entities_;  // in match order; null entries are blanks during a loop
  std::vector<int> positions_;    // by entity index: position in entities_, kAbsent or kHeldBack
  std::vector<Entity> heldBack_;  // matched during a loop, in match order
  int count_ = 0;
  int lockCount_ = 0;
  int firstBlank_ = -1;
};

}  // namespace ecs
