#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Subscription.h"

namespace engine {
class Image;
class TemplateStore;
}  // namespace engine

namespace lightfoot {

class GameManager;
class TimingMarker;
enum class GameState;

// The scene-wide side of the look: the fog, sky and ambient light of the location being played,
// the timing-zone marker, a white flash on a swipe at the right moment, a small camera shake on
// a near miss, the agent's victory pose in the elevator and knock-back on a wall, and the
// render scale from the stored setting "render_scale" (percent of the window's pixels the 3D
// scene is drawn at, 50 to 100).
class LookDirector : public engine::ComponentOf<LookDirector> {
 public:
  static constexpr const char* RenderScaleKey = "render_scale";
  static constexpr float FlashSeconds = 0.18f;
  static constexpr float FlashAlpha = 0.32f;
  static constexpr float ShakeSeconds = 0.25f;
  static constexpr float ShakeAmplitude = 0.07f;

  engine::Handle<GameManager> gameManager;

  // A correct swipe at the right moment flashes; a near miss shakes the camera.
  void Flash();
  void Shake();
  bool IsFlashing() const { return flashLeft_ > 0.f; }
  bool IsShaking() const { return shakeLeft_ > 0.f; }
  TimingMarker* Marker() const;

  void OnStart() override;
  void OnFrame() override;

 private:
  void ApplyLocation();
  void OnState(GameState state);
  void MoveCamera(glm::vec3 offset);

  engine::Handle<engine::Image> flash_;
  engine::Handle<TimingMarker> marker_;
  float flashLeft_ = 0.f;
  float shakeLeft_ = 0.f;
  glm::vec3 shakeOffset_{0.f};
  glm::vec3 shakeBase_{0.f};       // where the camera is without the shake
  glm::vec3 shakenPosition_{0.f};  // where the shake last put it
  bool victoryPending_ = false;
  std::string location_;
  engine::Subscription locationSubscription_;
  engine::Subscription stateSubscription_;
  engine::Subscription swipeSubscription_;
  engine::Subscription hitSubscription_;
};

}  // namespace lightfoot
