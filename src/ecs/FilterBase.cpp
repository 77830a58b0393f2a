/*
 * Keeps a filter's entity list and its table from entity index to list position in step. Without a
 * lock, OnMatched and OnUnmatched change both at once; under a lock they only queue newcomers or
 * blank entries, so a running loop's positions keep their meaning. The last ReleaseLock settles
 * what was put off, using CloseBlanks and then the queue.
 */
#include "ecs/FilterBase.h"

#include <algorithm>
#include <utility>

#include "ecs/Check.h"
#include "ecs/Pool.h"

namespace ecs {

FilterBase::FilterBase(std::vector<PoolBase*> includes) : includes_(std::move(includes)) {}

Entity FilterBase::GetEntity(int position) const {
  Check(position >= 0 && position < ListSize(), "filter position out of range");
  return entities_[static_cast<std::size_t>(position)];
}

FilterBase::Lock::Lock(FilterBase* filter) : filter_(filter) {
  if (filter_) filter_->AddLock();
}

FilterBase::Lock::Lock(const Lock& other) : Lock(other.filter_) {}

FilterBase::Lock& FilterBase::Lock::operator=(const Lock& other) {
  if (this != &other) {
    // The new filter is locked before the old one is released. If both are the same filter with a
    // count of 1, the count goes 1, 2, 1; the other order would reach 0 and close the blanks in
    // the middle of a loop.
    if (other.filter_) other.filter_->AddLock();
    if (filter_) filter_->ReleaseLock();
    filter_ = other.filter_;
  }
  return *this;
}

FilterBase::Lock::~Lock() {
  if (filter_) filter_->ReleaseLock();
}

int FilterBase::NextListed(int position) const {
  const int size = ListSize();
  while (position < size && entities_[static_cast<std::size_t>(position)].IsNull()) ++position;
  return position;
}

bool FilterBase::Matches(std::uint32_t entityIndex) const {
  return std::all_of(includes_.begin(), includes_.end(),
                     [entityIndex](const PoolBase* pool) { return pool->Has(entityIndex); });
}

bool FilterBase::Contains(std::uint32_t entityIndex) const {
  return entityIndex < positions_.size() && positions_[entityIndex] != kAbsent;
}

void FilterBase::OnMatched(Entity entity) {
  Check(!Contains(entity.index), "entity is already in the filter");
  // The gap is filled with kAbsent because a default 0 would read as list position 0.
  if (entity.index >= positions_.size()) positions_.resize(entity.index + 1, kAbsent);
  if (IsLocked()) {
    positions_[entity.index] = kHeldBack;
    heldBack_.push_back(entity);
    return;
  }
  positions_[entity.index] = ListSize();
  entities_.push_back(entity);
  ++count_;
}

void FilterBase::OnUnmatched(Entity entity) {
  if (!Contains(entity.index)) return;
  const int position = positions_[entity.index];
  positions_[entity.index] = kAbsent;
  // A held-back entity was never in entities_ nor counted, so leaving the queue is all it needs.
  if (position == kHeldBack) {
    std::erase(heldBack_, entity);
    return;
  }
  entities_[static_cast<std::size_t>(position)] = Entity{};
  --count_;
  if (firstBlank_ < 0 || position < firstBlank_) firstBlank_ = position;
  if (!IsLocked()) CloseBlanks();
}

void FilterBase::ReleaseLock() {
  Check(lockCount_ > 0, "filter unlocked more often than locked");
  if (--lockCount_ > 0) return;
  CloseBlanks();
  for (const Entity& entity : heldBack_) {
    positions_[entity.index] = ListSize();
    entities_.push_back(entity);
    ++count_;
  }
  heldBack_.clear();
}

// Slides the entities after the first blank left in one pass, keeping their order. With A, null,
// B, null, C and firstBlank_ 1, B moves to 1 and C to 2, and the list shrinks to 3.
void FilterBase::CloseBlanks() {
  if (firstBlank_ < 0) return;
  auto write = static_cast<std::size_t>(firstBlank_);
  for (auto read = write; read < entities_.size(); ++read) {
    const Entity entity = entities_[read];
    if (entity.IsNull()) continue;
    positions_[entity.index] = static_cast<int>(write);
    entities_[write++] = entity;
  }
  entities_.resize(write);
  firstBlank_ = -1;
}

void FilterBase::Clear() {
  Check(!IsLocked(), "a filter cannot be cleared while it is iterated");
  entities_ = {};
  positions_ = {};
  heldBack_ = {};
  count_ = 0;
  firstBlank_ = -1;
}

}  // namespace ecs
