#include "objects/DestructibleDebris.h"

#include "engine/Fields.h"
#include "engine/Remap.h"
#include "engine/animation/ParticleEffect.h"

namespace lightfoot {

void DestructibleDebris::ApplyMaterial(const engine::Material& material) {
  if (engine::ParticleEffect* effect = fragsRenderer.Get()) effect->material = material;
}

void DestructibleDebris::RemapHandles(const engine::RemapTable& table) {
  engine::RemapFieldHandles(*this, table);
}

void DestructibleDebris::DescribeFields(engine::FieldTable<DestructibleDebris>& table) {
  table.Add("fragsRenderer", &DestructibleDebris::fragsRenderer);
}

}  // namespace lightfoot
