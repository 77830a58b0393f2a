#pragma once

#include <string>

#include "engine/ComponentRegistry.h"
#include "engine/physics/Collider.h"

#include "core/GameManager.h"
#include "objects/GameComponents.h"
#include "services/ServicesHarness.h"

namespace testsupport {

// A headless scene for the level objects: the game's class-level events cleared, a game manager
// in a chosen state, and a player volume that can be moved into the objects' volumes.
class ObjectsFixture : public ServicesFixture {
 protected:
  // Registered as the game does: template copies remap the handle fields of registered types.
  ObjectsFixture() { lightfoot::RegisterGameComponents(gameComponents); }

  lightfoot::GameManager& MakeGameManager(lightfoot::GameState state) {
    engine::SceneObject* object = Scene().CreateObject("GameManager");
    gameManager = object->AddComponent<lightfoot::GameManager>();
    gameManager->SetState(state);
    return *gameManager;
  }

  // A player volume far from everything; PlacePlayer moves it.
  engine::SceneObject& MakePlayer(glm::vec3 at = {0.f, 0.f, -100.f}) {
    player = Scene().CreateObject("Player");
    player->tag = "Player";
    player->GetTransform().localPosition = at;
    engine::Collider::AddSphere(*player, 0.25f);
    return *player;
  }
  void PlacePlayer(glm::vec3 at) { player->GetTransform().localPosition = at; }

  // An object with a box volume, tagged as asked.
  engine::SceneObject& MakeVolume(const std::string& name, glm::vec3 at,
                                  const std::string& tag = "Untagged") {
    engine::SceneObject* object = Scene().CreateObject(name);
    object->tag = tag;
    object->GetTransform().localPosition = at;
    engine::Collider::AddBox(*object, {1.f, 1.f, 1.f});
    return *object;
  }

  engine::ComponentRegistry gameComponents;
  lightfoot::GameManager* gameManager = nullptr;
  engine::SceneObject* player = nullptr;
};

}  // namespace testsupport
