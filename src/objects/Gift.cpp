/*
 * Shows a gift's worth and look, then hands it over on the player's contact. Setup stores the
 * reward and picks which of the two models is active; the contact removes both and raises OnGift,
 * whose listeners can read Reward and IsFinal.
 */
#include "objects/Gift.h"

#include <fmt/format.h>

#include "engine/Fields.h"
#include "engine/Scene.h"
#include "engine/animation/ParticleEffect.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include "core/GameManager.h"
#include "objects/Pickup.h"

namespace lightfoot {

void Gift::Setup(bool isFinal, int reward) {
  reward_ = reward;
  isFinal_ = isFinal;
  // The plus sign is fixed text: a reward of 25 reads "+25" and 0 reads "+0".
  if (engine::Text* text = label.Get()) text->text = fmt::format("+{0}", reward);
  Pickup::SetActive(gift, !isFinal);
  Pickup::SetActive(final, isFinal);
}

void Gift::OnTriggerContact(engine::Collider& other) {
  if (!Pickup::TakeOnPlayerContact(hit, other)) return;
  // Both models go, whichever one Setup left active, so isFinal_ need not be checked.
  Pickup::Destroy(gift);
  Pickup::Destroy(final);
  Pickup::PlayEffect(splash);
  GameManager::OnGift.Invoke(*this);
}

void Gift::DescribeFields(engine::FieldTable<Gift>& table) {
  table.Add("label", &Gift::label);
  table.Add("splash", &Gift::splash);
  table.Add("gift", &Gift::gift);
  table.Add("final", &Gift::final);
  table.Add("icons", &Gift::icons);
}

}  // namespace lightfoot
