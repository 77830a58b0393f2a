#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/Handle.h"
#include "engine/Transform.h"

#include "content/Configuration.h"
#include "content/SwipeDirection.h"

namespace engine {
class Animator;
class ParticleEffect;
class DestructionBomb;
}  // namespace engine

namespace lightfoot {

class CameraDeathRenderer;

// The one player entity, converted from the player's scene object.
struct Player {
  SwipeDirection direction = SwipeDirection::None;  // the swipe to act on
  engine::Handle<engine::Transform> transform;      // root; child 1 is the current skin model
  engine::Handle<engine::Transform> bodyTransform;  // the character body
  // Authored anchor points indexed by SwipeDirection; index 4 is the return point of every move.
  std::vector<engine::Handle<engine::Transform>> anchors;
  MoveState moveState = MoveState::None;
  int passedObstacles = 0;  // also the index of the next obstacle record of the level
  int collectedClues = 0;
  int collectedKeys = 0;
  float journeyLength = 0.f;   // distance scrolled since the level started
  float speedPerSecond = 0.f;  // current scroll speed
  float moveTime = 0.f;        // seconds left in the Move phase
  float moveDelayTime = 0.f;   // seconds left before travelling, in the Start phase
  bool isInSwipeRange = false;
  glm::vec3 anchor{0.f};  // world position of the running move's anchor, taken at its start
  engine::Handle<engine::ParticleEffect> poisonDeathEffect;  // authored
  engine::Handle<CameraDeathRenderer> cameraDeathRenderer;   // authored
  Configuration::PlayerMove move;                            // the running move's settings
  engine::Handle<engine::Animator> animator;                 // animator of the current skin model
  engine::Handle<engine::Animator> sharedAnimator;           // optional second animator, authored
  engine::Handle<engine::DestructionBomb> rayfireBomb;       // shatters the model on some deaths
};

}  // namespace lightfoot
