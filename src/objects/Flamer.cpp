/*
 * Switches the flame effect and its colliders together from a single flag; the mode is loaded from
 * the template but not read here.
 */
#include "objects/Flamer.h"

#include "engine/Fields.h"
#include "engine/animation/ParticleEffect.h"
#include "engine/physics/Collider.h"

namespace lightfoot {

void Flamer::Enable(bool enable) {
  if (engine::ParticleEffect* effect = fire.Get()) {
    if (enable) {
      effect->Play();
    } else {
      effect->Stop(true);
    }
  }
  // The volumes are switched even when there is no fire effect, and empty handles are skipped.
  for (auto& trigger : triggers)
    if (engine::Collider* volume = trigger.Get()) volume->SetEnabled(enable);
}

void Flamer::DescribeFields(engine::FieldTable<Flamer>& table) {
  table.Add("mode", &Flamer::mode);
  table.Add("fire", &Flamer::fire);
  table.Add("triggers", &Flamer::triggers);
}

}  // namespace lightfoot
