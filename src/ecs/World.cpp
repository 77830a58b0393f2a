/*
 * Creates and ends entities and keeps pools, filters and component counts in agreement. An added
 * component is announced to the filters of its pool; removal goes through RemoveComponent, which
 * tells the filters before the pool frees the value. Entity slots are reused, and a generation
 * number tells a live handle from one to an earlier entity in the same slot.
 */
#include "ecs/World.h"

#include <algorithm>
#include <limits>

namespace ecs {

World::~World() = default;

Entity World::NewEntity() {
  std::uint32_t index = 0;
  if (!freeIndices_.empty()) {
    index = freeIndices_.back();
    freeIndices_.pop_back();
  } else {
    Check(entities_.size() < std::numeric_limits<std::uint32_t>::max(), "out of entity ids");
    index = static_cast<std::uint32_t>(entities_.size());
    entities_.emplace_back();
  }
  // A reused slot already carries the generation raised by EndEntity, so the new handle differs
  // from the old ones.
  EntitySlot& slot = entities_[index];
  slot.alive = true;
  slot.componentCount = 0;
  ++aliveCount_;
  return Entity{index, slot.generation};
}

void World::DelEntity(Entity entity) {
  if (!IsAlive(entity)) return;
  for (PoolBase* pool : pools_) {
    if (entities_[entity.index].componentCount == 0) break;
    // Passing false leaves the ending to the call below; otherwise the last removal would end the
    // entity too, lowering aliveCount_ twice and listing the index as free twice.
    if (pool->Has(entity.index)) RemoveComponent(*pool, entity.index, false);
  }
  EndEntity(entity.index);
}

bool World::IsAlive(Entity entity) const {
  return !entity.IsNull() && entity.index < entities_.size() && entities_[entity.index].alive &&
         entities_[entity.index].generation == entity.generation;
}

int World::ComponentCount(Entity entity) const {
  return IsAlive(entity) ? entities_[entity.index].componentCount : 0;
}

void World::Destroy() {
  for (const FilterBase* filter : filters_) {
    Check(!filter->IsLocked(), "the world cannot be destroyed while a filter is iterated");
  }
  // Filters are cleared separately because RemoveEverything does not notify them. The entity slots
  // stay, with raised generations, so handles from before do not come back to life.
  for (FilterBase* filter : filters_) filter->Clear();
  for (PoolBase* pool : pools_) pool->RemoveEverything();
  for (std::uint32_t index = 0; index < entities_.size(); ++index) {
    if (entities_[index].alive) EndEntity(index);
  }
}

void World::AddPool(detail::TypeId id, std::unique_ptr<PoolBase> pool) {
  if (id >= poolsByType_.size()) poolsByType_.resize(id + 1);
  pools_.push_back(pool.get());
  poolsByType_[id] = std::move(pool);
}

// Needs at least one included pool. A match has a component in every one of them, so walking the
// owners of the smallest pool finds all matches with the fewest checks.
void World::AddFilter(detail::TypeId id, std::unique_ptr<FilterBase> filter) {
  // Entities that match already go in in the order in which they came to match: the moment the
  // last of the included components was added.
  PoolBase* smallest = *std::min_element(
      filter->includes_.begin(), filter->includes_.end(),
      [](const PoolBase* a, const PoolBase* b) { return a->Count() < b->Count(); });
  struct Match {
    std::uint64_t stamp;
    std::uint32_t index;
  };
  std::vector<Match> matches;
  for (std::size_t slot = 0; slot < smallest->SlotCount(); ++slot) {
    const std::uint32_t index = smallest->OwnerOf(slot);
    if (index == PoolBase::kNoOwner || !filter->Matches(index)) continue;
    std::uint64_t stamp = 0;
    // The latest stamp marks when the set became complete: stamps 4 and 9 give 9, so that entity
    // sorts after one with 3 and 7.
    for (const PoolBase* pool : filter->includes_) stamp = std::max(stamp, pool->StampOf(index));
    matches.push_back({stamp, index});
  }
  std::sort(matches.begin(), matches.end(),
            [](const Match& a, const Match& b) { return a.stamp < b.stamp; });
  for (const Match& match : matches) {
    filter->OnMatched(Entity{match.index, entities_[match.index].generation});
  }

  for (PoolBase* pool : filter->includes_) {
    // A filter over the same type twice would be told twice about each change.
    if (std::find(pool->filters_.begin(), pool->filters_.end(), filter.get()) ==
        pool->filters_.end()) {
      pool->filters_.push_back(filter.get());
    }
  }
  if (id >= filtersByType_.size()) filtersByType_.resize(id + 1);
  filters_.push_back(filter.get());
  filtersByType_[id] = std::move(filter);
}

// The pool must already hold the component, because Matches asks the pools. Each filter listed
// here includes this type, so it could not have held the entity before the add, and OnMatched
// meets no duplicate.
void World::OnComponentAdded(PoolBase& pool, Entity entity) {
  ++entities_[entity.index].componentCount;
  for (FilterBase* filter : pool.filters_) {
    if (filter->Matches(entity.index)) filter->OnMatched(entity);
  }
}

void World::RemoveComponent(PoolBase& pool, std::uint32_t entityIndex, bool deleteWhenEmpty) {
  const Entity entity{entityIndex, entities_[entityIndex].generation};
  // No Matches test is needed, as OnUnmatched ignores an entity the filter does not hold.
  for (FilterBase* filter : pool.filters_) filter->OnUnmatched(entity);
  pool.RemoveAt(entityIndex);
  // The count drops in either case; the flag only decides whether reaching 0 ends the entity.
  if (--entities_[entityIndex].componentCount == 0 && deleteWhenEmpty) EndEntity(entityIndex);
}

void World::RemoveAllOf(PoolBase& pool) {
  // Removing frees only the slot at hand, so walking the slots while removing is safe.
  for (std::size_t slot = 0; slot < pool.SlotCount() && pool.Count() > 0; ++slot) {
    const std::uint32_t index = pool.OwnerOf(slot);
    if (index != PoolBase::kNoOwner) RemoveComponent(pool, index);
  }
}

void World::EndEntity(std::uint32_t entityIndex) {
  EntitySlot& slot = entities_[entityIndex];
  slot.alive = false;
  slot.componentCount = 0;
  --aliveCount_;
  // A slot whose generation would wrap is retired, so no later entity can carry an old id.
  if (slot.generation == std::numeric_limits<std::uint32_t>::max()) return;
  // Existing handles now fail IsAlive: after generation 3 ends, the slot holds 4 and a handle with
  // 3 no longer matches.
  ++slot.generation;
  freeIndices_.push_back(entityIndex);
}

}  // namespace ecs
