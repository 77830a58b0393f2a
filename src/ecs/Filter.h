#pragma once

#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>

#include "ecs/Check.h"
#include "ecs/Entity.h"
#include "ecs/FilterBase.h"
#include "ecs/Pool.h"

namespace ecs {

template <typename... Ts>
class Filter;

// What a loop over a Filter yields: a position that converts to int (for the index style,
// `for (int i : filter) filter.Get1(i);`) and that also unpacks into the entity and references to
// its components (`for (auto [entity, a, b] : filter)`).
template <typename... Ts>
class FilterEntry {
 public:
  FilterEntry(const Filter<Ts...>& filter, int position) : filter_(&filter), position_(position) {}

  operator int() const { return position_; }
  Entity GetEntity() const { return filter_->GetEntity(position_); }

  // Structured-binding access: 0 is the entity, 1.. the components in the filter's order.
  template <std::size_t I>
  decltype(auto) get() const {
    if constexpr (I == 0) {
      return filter_->GetEntity(position_);
    } else {
      return filter_->template Get<I - 1>(position_);
    }
  }

 private:
  const Filter<Ts...>* filter_;
  int position_;
};

// The entities that have every one of the component types Ts (the game uses one or two), obtained
// from World::GetFilter and kept up to date by the World. See FilterBase for the order of the
// entities and for what changes during a loop do.
//
// Loops (range-for) lock the filter for as long as their iterator lives; a plain counted loop
// over positions (`for (int i = 0; i < Count(); ++i)`) does not lock and sees every change at
// once, so use it only when the loop changes nothing the filter depends on.
template <typename... Ts>
class Filter final : public FilterBase {
  static_assert(sizeof...(Ts) >= 1, "a filter includes at least one component type");
  static_assert((std::is_same_v<Ts, std::remove_cvref_t<Ts>> && ...),
                "filter types are plain component types");

 public:
  template <std::size_t I>
  using ComponentAt = std::tuple_element_t<I, std::tuple<Ts...>>;
  using Entry = FilterEntry<Ts...>;

  struct Sentinel {};

  class Iterator {
   public:
    Entry operator*() const { return Entry(*filter_, position_); }
    Iterator& operator++() {
      position_ = filter_->NextListed(position_ + 1);
      return *this;
    }
    bool operator==(Sentinel) const { return position_ >= filter_->ListSize(); }

   private:
    friend class Filter;
    explicit Iterator(Filter* filter)
        : filter_(filter), lock_(filter), position_(filter->NextListed(0)) {}

    Filter* filter_;
    FilterBase::Lock lock_;
    int position_;
  };

  // The loop locks the filter from here until its iterator is destroyed.
  Iterator begin() { return Iterator(this); }
  Sentinel end() const { return {}; }

  // The I-th component (in the order of Ts) of the entity at a loop position.
  template <std::size_t I>
  ComponentAt<I>& Get(int position) const {
    const Entity entity = GetEntity(position);
    Check(!entity.IsNull(), "the entity at this filter position no longer matches");
    return std::get<I>(pools_)->Get(entity.index);
  }
  ComponentAt<0>& Get1(int position) const { return Get<0>(position); }
  auto& Get2(int position) const requires(sizeof...(Ts) >= 2) { return Get<1>(position); }

 private:
  friend class World;

  explicit Filter(Pool<Ts>*... pools) : FilterBase({pools...}), pools_(pools...) {}

  std::tuple<Pool<Ts>*...> pools_;
};

}  // namespace ecs

template <typename... Ts>
struct std::tuple_size<ecs::FilterEntry<Ts...>>
    : std::integral_constant<std::size_t, 1 + sizeof...(Ts)> {};

template <typename... Ts>
struct std::tuple_element<0, ecs::FilterEntry<Ts...>> {
  using type = ecs::Entity;
};

template <std::size_t I, typename... Ts>
struct std::tuple_element<I, ecs::FilterEntry<Ts...>> {
  using type = std::tuple_element_t<I - 1, std::tuple<Ts...>>&;
};
