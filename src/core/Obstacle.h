#pragma once

#include <vector>

#include "engine/Handle.h"
#include "engine/Transform.h"

#include "content/Configuration.h"
#include "content/SwipeDirection.h"

namespace lightfoot {

class Clue;
class Key;
class ObstacleController;

// One per spawned obstacle. The authored values come from the obstacle template's provider; the
// flags are one-shot state of the obstacle scroll loop.
struct Obstacle {
  ObstacleType type = ObstacleType::Laser;      // authored
  engine::Handle<engine::Transform> transform;  // the obstacle object's transform
  bool enableFlamers = false;                   // the flame-thrower sequence has started
  float enableFlamersOffset = 0.f;  // authored: added to the shared flamer start distance
  bool selected = false;
  bool enter = false;
  bool passed = false;
  bool exit = false;
  bool slowMotion = false;        // slow motion was started for this obstacle
  bool updateChildItems = false;  // the obstacle's pickups have been placed
  engine::Handle<Clue> clue;
  engine::Handle<Key> key;
  engine::Handle<ObstacleController> laserColor;        // the obstacle's own controller
  std::vector<SwipeDirection> moves;                    // authored: the moves that pass it
  std::vector<SwipeDirection> boosterMoves;             // authored: empty means any of `moves`
  std::vector<SwipeDirection> helperMoves;              // correct moves offered to the swipe helper
  SwipeDirection importantMove = SwipeDirection::None;  // also collects the clue or key
};

}  // namespace lightfoot
