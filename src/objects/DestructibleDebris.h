#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"

namespace engine {
class ParticleEffect;
struct Material;
template <class T>
class FieldTable;
}  // namespace engine

namespace lightfoot {

// The dust of a broken wall, created at the player's position; takes the location's wall look.
class DestructibleDebris : public engine::ComponentOf<DestructibleDebris> {
 public:
  // The settings a template file gives.
  static void DescribeFields(engine::FieldTable<DestructibleDebris>& table);
  engine::Handle<engine::ParticleEffect> fragsRenderer;  // the particle effect drawing the debris

  void ApplyMaterial(const engine::Material& material);
};

}  // namespace lightfoot
