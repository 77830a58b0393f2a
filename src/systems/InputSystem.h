#pragma once

#include <glm/vec2.hpp>

#include "ecs/FilterField.h"
#include "ecs/Inject.h"
#include "ecs/System.h"

#include "content/SwipeDirection.h"
#include "core/Player.h"

namespace lightfoot {

class GameManager;

// Turns one press-and-release of the primary pointer into one of the eight swipe directions (or
// None) and hands it to the player entity. Second run-system of the frame; it only classifies,
// the player movement decides what the swipe does.
//
// A release is measured against its press: the gesture counts when it took
// strictly less than the maximum time and travelled strictly more than the minimum distance.
// Positions are pointer pixels (origin bottom-left, y up); times are on the game clock, so slow
// motion shortens the measured time of the same physical swipe. Only a gesture pressed and released
// in play, with a connection, is measured: one whose press came outside (on a menu, or while the
// connection was lost) is no swipe.
class InputSystem final : public ecs::RunSystem {
 public:
  explicit InputSystem(float minSwipeDistance = 30.f, float maxSwipeTime = 0.5f,
                       float axisRangeValue = 0.2f);

  // Once per frame. Does nothing unless the game is in Play with a connection; otherwise records
  // a press, or measures and classifies a release, and copies the last result into the player's
  // direction.
  void Run() override;

  // The direction of a travel vector with the given tolerance on the unit vector's components:
  // straight only when the other component is strictly inside the tolerance; a component of 0
  // counts as negative (left or down).
  static SwipeDirection Classify(glm::vec2 travel, float tolerance);

 private:
  ecs::FilterField<Player> _filter{this};
  ecs::Inject<GameManager> _gameManager{this};
  glm::vec2 _startPosition{0.f};  // pointer pixels at the last recorded press
  glm::vec2 _endPosition{0.f};    // pointer pixels at the last evaluated release
  float _minSwipeDistance;        // pixels; the travel must be strictly greater
  float _startTime = 0.f;         // game clock at the last recorded press, seconds
  float _maxSwipeTime;            // seconds; the duration must be strictly smaller
  bool _pressInPlay = false;      // the press of the gesture under way was seen in play

 public:
  float axisRange;  // tolerance that decides straight versus diagonal
  SwipeDirection swipeDirection = SwipeDirection::None;  // result of the last evaluated release
  float gestureTime = 0.f;                               // seconds, last evaluated release
  float gestureDist = 0.f;                               // pixels, last evaluated release
  glm::vec2 direction{0.f};                              // end minus start, last release
};

}  // namespace lightfoot
