/*
 * Runs one template-wired action on a target object. DescribeFields binds the three settings, and
 * Run looks the target up afresh on each call.
 */
#include "objects/WiredCall.h"

#include "engine/Fields.h"
#include "engine/SceneObject.h"
#include "engine/animation/Animator.h"
#include "engine/animation/ParticleEffect.h"

// The names follow the enumerators' order, and the specialization must stand before its first use.
template <>
struct engine::EnumNames<lightfoot::WiredCall::Action> {
  static constexpr std::string_view Names[] = {"SetActive", "Play", "Stop"};
};

namespace lightfoot {

void WiredCall::DescribeFields(engine::FieldTable<WiredCall>& table) {
  table.Add("target", &WiredCall::target);
  table.Add("action", &WiredCall::action);
  table.Add("argument", &WiredCall::argument);
}

void WiredCall::Run() const {
  engine::SceneObject* object = target.Get();
  if (!object || object->IsDestroying()) return;
  switch (action) {
    case Action::SetActive:
      // Only the exact text "false" hides; "False" or "0" shows.
      object->SetActive(argument != "false");
      break;
    case Action::Play:
      // The animator is used only with a state name; otherwise, even when an animator exists, the
      // particle effect plays.
      if (auto* animator = object->GetComponent<engine::Animator>();
          animator && !argument.empty()) {
        animator->Play(argument);
      } else if (auto* effect = object->GetComponent<engine::ParticleEffect>()) {
        effect->Play();
      }
      break;
    case Action::Stop:
      if (auto* effect = object->GetComponent<engine::ParticleEffect>()) effect->Stop();
      break;
  }
}

}  // namespace lightfoot
