/*
 * Assigns storage slots to entities, keeping slotOf_ and ownerOf_ each other's inverse so that a
 * pool can be searched by entity or walked by slot.
 */
#include "ecs/Pool.h"

namespace ecs {

int PoolBase::AcquireSlot(std::uint32_t entityIndex, std::uint64_t stamp) {
  if (entityIndex >= slotOf_.size()) {
    slotOf_.resize(entityIndex + 1, -1);
    stamps_.resize(entityIndex + 1, 0);
  }
  int slot = 0;
  if (!freeSlots_.empty()) {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
    ownerOf_[static_cast<std::size_t>(slot)] = entityIndex;
  } else {
    // The new slot equals the old slot count, which is how Pool::Emplace sees that values_ must
    // grow by one.
    slot = static_cast<int>(ownerOf_.size());
    ownerOf_.push_back(entityIndex);
  }
  slotOf_[entityIndex] = slot;
  stamps_[entityIndex] = stamp;
  ++count_;
  return slot;
}

// The entity must own a slot, since slotOf_ is read without a check.
int PoolBase::ReleaseSlot(std::uint32_t entityIndex) {
  const int slot = slotOf_[entityIndex];
  slotOf_[entityIndex] = -1;
  ownerOf_[static_cast<std::size_t>(slot)] = kNoOwner;
  freeSlots_.push_back(slot);
  --count_;
  return slot;
}

void PoolBase::ForgetAllSlots() {
  slotOf_ = {};
  stamps_ = {};
  ownerOf_ = {};
  freeSlots_ = {};
  count_ = 0;
}

}  // namespace ecs
