/*
 * Plays a direction as a pointer gesture spread over four frames. Start fixes the centre and
 * offset and sets step_ to 0; each Feed queues one event and advances it, until the release puts
 * it back to -1, the idle value Busy tests for.
 */
#include "engine/KeySwipe.h"

#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

#include "engine/Input.h"

namespace engine {

glm::vec2 KeySwipe::Offset(Direction direction, glm::vec2 windowSize) {
  glm::vec2 unit{0.f};
  switch (direction) {
    case Direction::Right:
      unit = {1, 0};
      break;
    case Direction::Left:
      unit = {-1, 0};
      break;
    case Direction::Up:
      unit = {0, 1};
      break;
    case Direction::Down:
      unit = {0, -1};
      break;
    case Direction::UpRight:
      unit = {1, 1};
      break;
    case Direction::UpLeft:
      unit = {-1, 1};
      break;
    case Direction::DownRight:
      unit = {1, -1};
      break;
    case Direction::DownLeft:
      unit = {-1, -1};
      break;
  }
  // Normalizing gives diagonals the same reach as straight swipes: at a window height of 1000 both
  // cover 200 pixels, UpRight as about (141, 141).
  return glm::normalize(unit) * (windowSize.y * kFraction);
}

std::optional<KeySwipe::Direction> KeySwipe::FromVector(glm::vec2 vector, float deadZone) {
  if (glm::length(vector) < deadZone) return std::nullopt;
  // Eight sectors of 45 degrees, the first centred on +x, counter-clockwise.
  const float angle = std::atan2(vector.y, vector.x);
  int sector = static_cast<int>(std::lround(angle / (std::numbers::pi_v<float> / 4.f)));
  // The remainder of a negative number is negative in C++, hence the added 8: straight down gives
  // sector -2, which becomes 6. Both 4 and -4 end up as 4, Left.
  sector = (sector % 8 + 8) % 8;
  // Ordered by sector number, not by the enum's order.
  static constexpr Direction kSectors[8] = {
      Direction::Right, Direction::UpRight,  Direction::Up,   Direction::UpLeft,
      Direction::Left,  Direction::DownLeft, Direction::Down, Direction::DownRight};
  return kSectors[sector];
}

bool KeySwipe::Start(Direction direction, glm::vec2 windowSize) {
  if (Busy()) return false;
  centre_ = windowSize * 0.5f;
  offset_ = Offset(direction, windowSize);
  step_ = 0;
  return true;
}

void KeySwipe::Feed(InputState& input) {
  if (!Busy()) return;
  switch (step_) {
    case 0:
      input.QueuePress(centre_);
      break;
    case 1:
      input.QueueMove(centre_ + offset_ * 0.5f);
      break;
    case 2:
      input.QueueMove(centre_ + offset_);
      break;
    default:
      input.QueueRelease(centre_ + offset_);
      break;
  }
  step_ = step_ + 1 >= kFrames ? -1 : step_ + 1;
}

}  // namespace engine
