#pragma once

#include <optional>

#include <glm/vec2.hpp>

namespace engine {

class InputState;

// Turns a key or controller direction into the touch a finger would make, so the game's own
// swipe classification sees keyboard play exactly like a swipe: a press at the window's centre,
// two moves along the direction, and a release at `fraction` of the window height away from the
// centre, one step per frame. A new direction while a gesture runs is ignored.
class KeySwipe {
 public:
  enum class Direction { Right, Left, Up, Down, UpRight, UpLeft, DownRight, DownLeft };
  static constexpr int kFrames = 4;  // press, move, move, release
  static constexpr float kFraction = 0.2f;

  // Starts a gesture unless one is running; returns whether it started.
  bool Start(Direction direction, glm::vec2 windowSize);
  bool Busy() const { return step_ >= 0; }
  // Queues this frame's step (if any) into `input`; call once per frame.
  void Feed(InputState& input);

  // The release point's offset from the centre (window pixels, y up).
  static glm::vec2 Offset(Direction direction, glm::vec2 windowSize);
  // The direction of a stick or of two held arrows (x right, y up); none inside the dead zone.
  static std::optional<Direction> FromVector(glm::vec2 vector, float deadZone = 0.5f);

 private:
  int step_ = -1;
  glm::vec2 centre_{0.f};
  glm::vec2 offset_{0.f};
};

}  // namespace engine
