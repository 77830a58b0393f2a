#pragma once

#include "engine/Component.h"

#include "ecs/Entity.h"
#include "ecs/World.h"

namespace ecs {

// Base of the components that hand an authored value to the entity of their scene object. The
// marker (ConvertToEntity) calls Convert on every provider of its object once, when the object is
// converted.
class EntityProvider : public engine::Component {
 public:
  virtual void Convert(World& world, Entity entity) = 0;
};

// A provider holding one authored value of component type T, added to the entity as it is.
template <typename Derived, ComponentValue T>
class ComponentProvider : public engine::ComponentOf<Derived, EntityProvider> {
 public:
  T value{};

  void Convert(World& world, Entity entity) override {
    T& added = world.Add<T>(entity, value);
    static_cast<Derived*>(this)->OnConverted(added);
  }

  // Fills values that point at the provider's own object (its transform, say); no-op by default.
  void OnConverted(T& /*added*/) {}
};

}  // namespace ecs
