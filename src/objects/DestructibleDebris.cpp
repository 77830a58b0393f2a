/*
 * Gives the debris effect the material that MaterialLibrary resolves from the given one and the
 * effect's present one; without an effect nothing happens.
 */
#include "objects/DestructibleDebris.h"

#include "engine/Fields.h"
#include "engine/animation/ParticleEffect.h"

#include "look/MaterialLibrary.h"

namespace lightfoot {

void DestructibleDebris::ApplyMaterial(const engine::Material& material) {
  if (engine::ParticleEffect* effect = fragsRenderer.Get())
    effect->material = MaterialLibrary::Resolve(material, effect->material);
}

void DestructibleDebris::DescribeFields(engine::FieldTable<DestructibleDebris>& table) {
  table.Add("fragsRenderer", &DestructibleDebris::fragsRenderer);
}

}  // namespace lightfoot
