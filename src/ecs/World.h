#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "ecs/Check.h"
#include "ecs/Entity.h"
#include "ecs/Filter.h"
#include "ecs/FilterBase.h"
#include "ecs/Pool.h"
#include "ecs/TypeId.h"

namespace ecs {

// Concept for what a pool can hold: plain values, no references, no const.
template <typename T>
concept ComponentValue =
    std::is_object_v<T> && std::is_same_v<T, std::remove_cv_t<T>> && std::is_destructible_v<T>;

// The entities, their components (one pool per component type, made on first use) and the
// filters over them. Everything runs on the main thread.
//
// An entity lives from NewEntity until DelEntity, or until its last component is removed: an
// entity that only carried a one-frame request goes away with the request. A new entity without
// components stays alive until it gets and loses one, or is deleted.
class World {
 public:
  World() = default;
  World(const World&) = delete;
  World& operator=(const World&) = delete;
  ~World();

  Entity NewEntity();
  // Removes every component of the entity (leaving every filter) and ends it; its id stays dead
  // forever. Deleting a dead or null entity does nothing.
  void DelEntity(Entity entity);
  bool IsAlive(Entity entity) const;
  // Entities alive now.
  int EntityCount() const { return aliveCount_; }
  // Components the entity has now (0 for a dead entity).
  int ComponentCount(Entity entity) const;

  // Gives the entity a value-initialised T, or rebuilds its existing T value-initialised at the
  // same address. The reference stays valid until the component is removed, also while other
  // components are added. A new component updates the matching filters at once.
  template <ComponentValue T>
  T& Add(Entity entity) {
    return Emplace<T>(entity);
  }
  // Gives the entity the value, or replaces its existing T with it (in place, same address).
  template <ComponentValue T>
  T& Add(Entity entity, T value) {
    return Emplace<T>(entity, std::move(value));
  }

  // The entity's T; stops the program when the entity is dead or has none.
  template <ComponentValue T>
  T& Get(Entity entity) {
    Check(IsAlive(entity), "Get on a dead entity");
    Pool<T>* pool = FindPool<T>();
    Check(pool != nullptr, "the entity has no component of this type");
    return pool->Get(entity.index);
  }
  template <ComponentValue T>
  const T& Get(Entity entity) const {
    return const_cast<World*>(this)->Get<T>(entity);
  }
  // The entity's T, or nullptr when the entity is dead or has none.
  template <ComponentValue T>
  T* TryGet(Entity entity) {
    Pool<T>* pool = FindPool<T>();
    return pool && IsAlive(entity) ? pool->TryGet(entity.index) : nullptr;
  }
  template <ComponentValue T>
  const T* TryGet(Entity entity) const {
    return const_cast<World*>(this)->TryGet<T>(entity);
  }
  template <ComponentValue T>
  bool Has(Entity entity) const {
    return TryGet<T>(entity) != nullptr;
  }
  // Removes the entity's T (leaving the filters that include T); does nothing when it has none.
  // Removing the last component deletes the entity.
  template <ComponentValue T>
  void Del(Entity entity) {
    Pool<T>* pool = FindPool<T>();
    if (pool && IsAlive(entity) && pool->Has(entity.index)) RemoveComponent(*pool, entity.index);
  }
  // Removes the T of every entity, as Del does for each (the group's one-frame cleanup).
  template <ComponentValue T>
  void DelAll() {
    if (Pool<T>* pool = FindPool<T>()) RemoveAllOf(*pool);
  }

  // The filter over entities that have all of Ts, made on the first call and the same object
  // afterwards (Filter<A, B> and Filter<B, A> are two filters with the same entities). A filter
  // made after entities already match lists them in the order in which they came to match, as if
  // it had existed all along.
  template <ComponentValue... Ts>
  Filter<Ts...>& GetFilter() {
    const detail::TypeId id = detail::TypeIdOf<Filter<Ts...>>();
    if (id < filtersByType_.size() && filtersByType_[id]) {
      return static_cast<Filter<Ts...>&>(*filtersByType_[id]);
    }
    auto filter = std::unique_ptr<Filter<Ts...>>(new Filter<Ts...>(&GetPool<Ts>()...));
    Filter<Ts...>& result = *filter;
    AddFilter(id, std::move(filter));
    return result;
  }

  // Deletes every entity (their ids stay dead) and gives the storage of every pool and filter
  // back. Filters obtained earlier stay valid and empty, and the world can be filled again. Not
  // allowed while a filter is being iterated.
  void Destroy();

 private:
  struct EntitySlot {
    std::uint32_t generation = 1;
    int componentCount = 0;
    bool alive = false;
  };

  template <ComponentValue T, typename... Args>
  T& Emplace(Entity entity, Args&&... args) {
    Check(IsAlive(entity), "Add on a dead entity");
    Pool<T>& pool = GetPool<T>();
    if (pool.Has(entity.index)) return pool.Replace(entity.index, std::forward<Args>(args)...);
    T& component = pool.Emplace(entity.index, ++addCounter_, std::forward<Args>(args)...);
    OnComponentAdded(pool, entity);
    return component;
  }

  template <ComponentValue T>
  Pool<T>* FindPool() const {
    const detail::TypeId id = detail::TypeIdOf<T>();
    return id < poolsByType_.size() ? static_cast<Pool<T>*>(poolsByType_[id].get()) : nullptr;
  }
  template <ComponentValue T>
  Pool<T>& GetPool() {
    if (Pool<T>* pool = FindPool<T>()) return *pool;
    auto pool = std::make_unique<Pool<T>>();
    Pool<T>& result = *pool;
    AddPool(detail::TypeIdOf<T>(), std::move(pool));
    return result;
  }

  void AddPool(detail::TypeId id, std::unique_ptr<PoolBase> pool);
  void AddFilter(detail::TypeId id, std::unique_ptr<FilterBase> filter);
  void OnComponentAdded(PoolBase& pool, Entity entity);
  // Takes the entity out of the pool's filters, destroys its component and, when that was its
  // last one and deleteWhenEmpty is set, deletes the entity.
  void RemoveComponent(PoolBase& pool, std::uint32_t entityIndex, bool deleteWhenEmpty = true);
  void RemoveAllOf(PoolBase& pool);
  void EndEntity(std::uint32_t entityIndex);

  std::vector<EntitySlot> entities_;
  std::vector<std::uint32_t> freeIndices_;
  std::vector<std::unique_ptr<PoolBase>> poolsByType_;      // by type id; null when unused
  std::vector<PoolBase*> pools_;                            // in creation order
  std::vector<std::unique_ptr<FilterBase>> filtersByType_;  // by filter type id; null when unused
  std::vector<FilterBase*> filters_;                        // in creation order
  std::uint64_t addCounter_ = 0;
  int aliveCount_ = 0;
};

}  // namespace ecs
