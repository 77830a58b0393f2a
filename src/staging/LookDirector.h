#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Subscription.h"

namespace engine {
class Camera;
class Image;
class MeshRenderer;
class TemplateStore;
class Transform;
}  // namespace engine

namespace lightfoot {

class GameManager;
class LaserGlow;
class SwipeSpark;
class TimingMarker;
enum class GameState;

// The scene-wide side of the look: the fog, sky and ambient light of the location being played,
// the timing-zone marker, the game camera following the agent's side steps (so the edge lanes
// stay in view), the agent's shadow, a white flash with a ring and sparks on a swipe at the
// right moment, a small camera shake on a late swipe, a red flash when a beam passes within a
// hand of the body, a hit-stop, flash and shake on a death, the agent's victory pose in the
// elevator and knock-back on a wall, and the render scale from the stored setting
// "render_scale" (percent of the window's pixels the 3D scene is drawn at, 50 to 100).
// Everything here is a look: it runs on real time and changes nothing the game decides (the
// hit-stop holds the drawn picture, never the game). The shakes follow "screen_shake"; with
// "reduced_motion" there is no shake, hit-stop or ring growth, and flashes are dimmed.
class LookDirector : public engine::ComponentOf<LookDirector> {
 public:
  static constexpr const char* RenderScaleKey = "render_scale";
  static constexpr float FlashSeconds = 0.18f;
  static constexpr float FlashAlpha = 0.32f;
  static constexpr float ShakeSeconds = 0.25f;
  static constexpr float ShakeAmplitude = 0.07f;
  // A death: the picture holds this long (real time), then a white flash and a harder shake.
  static constexpr float HitStopSeconds = 0.07f;
  static constexpr float DeathFlashSeconds = 0.1f;
  static constexpr float DeathFlashAlpha = 0.7f;
  static constexpr float DeathShakeAmplitude = 0.11f;
  // A beam passing this close to the body (world units, about a hand) without touching it.
  static constexpr float NearMissReach = 0.22f;
  static constexpr float NearMissFlashAlpha = 0.14f;
  static constexpr float NearMissFlashSeconds = 0.12f;
  // The game camera moves this share of the agent's side step, easing at this rate (1/s).
  static constexpr float FollowShare = 0.75f;
  static constexpr float FollowRate = 12.f;
  // Nothing closer to the game camera than this is drawn (a passed obstacle going by).
  static constexpr float CameraClearance = 0.6f;

  engine::Handle<GameManager> gameManager;

  // A correct swipe at the right moment flashes; a near miss shakes the camera.
  void Flash();
  void Shake();
  bool IsFlashing() const { return flashLeft_ > 0.f; }
  bool IsShaking() const { return shakeLeft_ > 0.f; }
  bool IsHoldingPicture() const { return holdLeft_ > 0.f; }
  int NearMisses() const { return nearMisses_; }
  TimingMarker* Marker() const;
  SwipeSpark* Spark() const;

  void OnStart() override;
  void OnFrame() override;

 private:
  // A camera the look moves: where it would be without the look, and what the look added.
  struct Placement {
    engine::Handle<engine::Transform> camera;
    glm::vec3 home{0.f}, placed{0.f}, offset{0.f};
    void Place(glm::vec3 wanted);
  };

  void ApplyLocation();
  void OnState(GameState state);
  void StartFlash(float seconds, float alpha, engine::Color color);
  void StartShake(float amplitude);
  void Death();
  void FollowAgent(float dt);
  void WatchNearMisses();
  void PlaceCameras();
  void RefreshLookups();
  engine::Camera* LiveCamera() const;

  engine::Handle<engine::Image> flash_;
  engine::Handle<TimingMarker> marker_;
  engine::Handle<SwipeSpark> spark_;
  engine::Handle<engine::Camera> mainCamera_;
  engine::Handle<engine::Transform> player_;
  Placement main_, other_;  // the game camera, and another live one (a death camera) shaking
  float flashLeft_ = 0.f;
  float flashSeconds_ = FlashSeconds;
  float flashAlpha_ = FlashAlpha;
  float shakeLeft_ = 0.f;
  float shakeAmplitude_ = ShakeAmplitude;
  glm::vec3 shakeOffset_{0.f};
  float holdLeft_ = 0.f;
  bool holdPending_ = false;
  float follow_ = 0.f;      // the camera's side offset now
  float agentHomeX_ = 0.f;  // the agent's x at home, where the camera is centred
  float floorY_ = 0.f;      // the corridor's floor: the agent's height at home
  int nearMisses_ = 0;
  std::vector<engine::Handle<engine::MeshRenderer>> missedBeams_;  // flashed once each
  // The scene's laser glows and cameras, looked up again only when objects have come or gone
  // (their count or the newest changed): searching the whole scene for them every frame took
  // half of a headless frame.
  struct Lookups {
    size_t objects = 0;
    engine::ObjectId newest;  // ids are never reused, unlike addresses
    std::vector<engine::Handle<LaserGlow>> glows;
    std::vector<engine::Handle<engine::Camera>> cameras;
  };
  Lookups lookups_;
  bool victoryPending_ = false;
  std::string location_;
  engine::Subscription locationSubscription_;
  engine::Subscription stateSubscription_;
  engine::Subscription swipeSubscription_;
  engine::Subscription hitSubscription_;
};

}  // namespace lightfoot
