#pragma once

namespace lightfoot {

class GameManager;

// Subscribes the game manager's effects of a hazard touched and of a booster picked up
// (GameManager::HitTrigger and ApplyBooster, which take the kind) to OnHitTrigger and OnBooster.
// The game core knows the kinds, not the hazards and pickups, so their floor subscribes for it.
// The start sequence calls it right after GameManager::Initialize, so the game manager's
// handlers run after the obstacle system's, as before.
void SubscribeContactEffects(GameManager& manager);

}  // namespace lightfoot
