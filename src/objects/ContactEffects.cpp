#include "objects/ContactEffects.h"

#include "core/GameManager.h"
#include "objects/Booster.h"
#include "objects/Trigger.h"

namespace lightfoot {

void SubscribeContactEffects(GameManager& manager) {
  // The subscriptions live in the game manager, so the handlers go with it.
  manager.hitTriggerSubscription.Subscribe(GameManager::OnHitTrigger, [&manager](Trigger& trigger) {
    manager.HitTrigger(trigger.type);
  });
  manager.boosterSubscription.Subscribe(
      GameManager::OnBooster, [&manager](Booster& booster) { manager.ApplyBooster(booster.type); });
}

}  // namespace lightfoot
