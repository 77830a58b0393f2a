#include "systems/InputSystem.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/Input.h"
#include "engine/Time.h"

#include "core/GameManager.h"

namespace lightfoot {

InputSystem::InputSystem(float minSwipeDistance, float maxSwipeTime, float axisRangeValue)
    : _minSwipeDistance(minSwipeDistance), _maxSwipeTime(maxSwipeTime), axisRange(axisRangeValue) {}

void InputSystem::Run() {
  if (!_gameManager->InternetConnection() || _gameManager->State() != GameState::Play) {
    // A gesture begun here (on a menu, say the start screen's tap to play) is no move in play.
    _pressInPlay = false;
    return;
  }

  if (engine::Input::GetPointerDown()) {
    // A release in the same frame is not looked at: the press starts a new gesture.
    _startTime = static_cast<float>(engine::Time::GameTime());
    _startPosition = engine::Input::PointerPosition();
    _pressInPlay = true;
  } else if (engine::Input::GetPointerUp() && !_pressInPlay) {
    // Its press was not seen in play: measured against an older press it could pass for a swipe.
    swipeDirection = SwipeDirection::None;
  } else if (engine::Input::GetPointerUp()) {
    _pressInPlay = false;
    _endPosition = engine::Input::PointerPosition();
    gestureTime = static_cast<float>(engine::Time::GameTime()) - _startTime;
    direction = _endPosition - _startPosition;
    gestureDist = glm::length(direction);
    swipeDirection = gestureTime < _maxSwipeTime && gestureDist > _minSwipeDistance
                         ? Classify(direction, axisRange)
                         : SwipeDirection::None;
  }

  // Every frame that gets here, so the player always holds the last evaluated release.
  for (auto [entity, player] : _filter) player.direction = swipeDirection;
}

SwipeDirection InputSystem::Classify(glm::vec2 travel, float tolerance) {
  const float length = glm::length(travel);
  const glm::vec2 n = length > 1e-5f ? travel / length : glm::vec2(0.f);
  const float ax = std::abs(n.x);
  const float ay = std::abs(n.y);

  if (ay > tolerance) {
    if (ax < tolerance) return n.y > 0.f ? SwipeDirection::Up : SwipeDirection::Down;
  } else if (ay < tolerance) {
    return n.x > 0.f ? SwipeDirection::Right : SwipeDirection::Left;
  }
  // Diagonal; also when |n.y| lies exactly on the tolerance.
  if (n.y > 0.f) return n.x > 0.f ? SwipeDirection::UpRight : SwipeDirection::UpLeft;
  return n.x > 0.f ? SwipeDirection::DownRight : SwipeDirection::DownLeft;
}

}  // namespace lightfoot
