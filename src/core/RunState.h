#pragma once

#include <vector>

#include "engine/Component.h"

#include "content/Configuration.h"
#include "content/SwipeDirection.h"
#include "content/TriggerType.h"
#include "core/PlayMode.h"

namespace lightfoot {

// What the run-systems share about the run in progress: written and read by them each frame,
// injected into them by the start sequence. It sits on the entry's object (beside `Startup`,
// which owns the world); the game manager clears the slow motion and the tutorial hint on every
// Start and records the death type in GameOver, the screen manager and the look read the death
// type, the bot and the solver read the tutorial and the moves. Plain data, no behaviour.
class RunState final : public engine::ComponentOf<RunState> {
 public:
  float journey = 0.f;         // the player's scrolled distance, copied by the level scroll
  float pathPerSec = 0.f;      // the player's scroll speed, copied by the level scroll
  bool isRunning = false;      // the level is running: the scroll moves only while it is set
  bool isMakingTrick = false;  // a move clip (neither run nor idle) is playing
  float pathToAnchor = 0.f;    // fraction of the way to the snap target, 0 to 1
  bool resetSnap = false;      // request to reset the snap animation
  TriggerType deathType = TriggerType::None;            // what killed the player (GameOver)
  bool isSlowMotion = false;                            // an obstacle is near enough for the move
  bool IsNearToPlayer = false;                          // an obstacle is close to the player
  bool isTutorial = false;                              // the tutorial hint is showing
  SwipeDirection tutorialMove = SwipeDirection::None;   // the move the tutorial asks for
  SwipeDirection importantMove = SwipeDirection::None;  // also collects the clue or key
  std::vector<SwipeDirection> correctMoves;  // the current obstacle's moves, for the swipe helper
  Configuration::Obstacle testObstacleData;  // the last obstacle handled, for inspection

  // The modes (GameModes) set what kind of level is played and whether its obstacles stop in
  // front of the player until the swipe (false in the endless run).
  PlayMode mode = PlayMode::Campaign;
  bool obstaclesWait = true;
  float speedFactor = 1.f;  // multiplies the speed of the obstacles and the scroll
  // Moves the good timing window away from the obstacle (multiplies its two distances): in a
  // run whose obstacles do not wait, a jump judged at the campaign's moment can still be rising
  // into a beam, and a praised swipe must clear.
  float goodWindowLead = 1.f;
  int obstaclesPassed = 0;  // obstacles passed since the scene started, never reset
  // Counts since the scene started, never reset (readers take differences): correct swipes as
  // the obstacle system judged them, those of them in the good timing window, and hazard
  // contacts that did not end the attempt (a shield's, a wall's, a pane's).
  int correctSwipes = 0;
  int praisedSwipes = 0;
  int hitsTaken = 0;
};

}  // namespace lightfoot
