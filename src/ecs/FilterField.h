#pragma once

#include <span>

#include "ecs/Check.h"
#include "ecs/Entity.h"
#include "ecs/Filter.h"
#include "ecs/System.h"
#include "ecs/World.h"

namespace ecs {

// A system field that Systems::Init resolves to the world's Filter<Ts...>; afterwards it is used
// like the filter itself (loops, Get1, Get2, GetEntity, Count, IsEmpty, or -> and * for the rest).
// Using it before Init stops the program.
//
//   ecs::FilterField<Player> _filter{this};
//   for (auto [entity, player] : _filter) ...
template <typename... Ts>
class FilterField final : public SystemField {
 public:
  explicit FilterField(System* owner) : SystemField(owner) {}

  Filter<Ts...>& operator*() const { return Resolved(); }
  Filter<Ts...>* operator->() const { return &Resolved(); }

  auto begin() const { return Resolved().begin(); }
  auto end() const { return Resolved().end(); }
  auto& Get1(int position) const { return Resolved().Get1(position); }
  auto& Get2(int position) const requires(sizeof...(Ts) >= 2) { return Resolved().Get2(position); }
  Entity GetEntity(int position) const { return Resolved().GetEntity(position); }
  int Count() const { return Resolved().Count(); }
  bool IsEmpty() const { return Resolved().IsEmpty(); }

 private:
  void Bind(World& world, std::span<const detail::Injection>) override {
    filter_ = &world.GetFilter<Ts...>();
  }
  Filter<Ts...>& Resolved() const {
    Check(filter_ != nullptr, "filter field used before Systems::Init");
    return *filter_;
  }

  Filter<Ts...>* filter_ = nullptr;
};

}  // namespace ecs
