#pragma once

#include <vector>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Handle.h"

#include "content/Configuration.h"

namespace engine {
class MeshRenderer;
template <class T>
class FieldTable;
}  // namespace engine

namespace lightfoot {

class DestructibleObject;
class Flamer;
class MovableLaser;
class SecurityCamera;

// The presentation of one obstacle: hidden until the obstacle system reveals it, then built up
// one mesh every 25 ms of real time, movable lasers brought in after a delay, stepped laser groups
// lit one after another, flamers switched in sequence on request, and the meshes recoloured when
// `color` changes. Looks only at the obstacle object's direct children. It neither judges moves
// nor detects contact (Trigger does).
class ObstacleController : public engine::ComponentOf<ObstacleController> {
 public:
  // The settings a template file gives.
  static void DescribeFields(engine::FieldTable<ObstacleController>& table);
  // One group of laser objects of the step sequence.
  struct Step {
    std::vector<engine::Handle<engine::SceneObject>> lasers;
    static void DescribeFields(engine::FieldTable<Step>& table);
  };

  engine::Color prevColor{0.f, 0.f, 0.f, 0.f};  // the colour last applied
  engine::Color startColor;
  engine::Color endColor;
  engine::Color color;  // wanted colour, applied at the end of the frame it differs in
  std::vector<engine::Handle<engine::MeshRenderer>> renderers;
  std::vector<engine::Handle<Flamer>> flamers;
  int currentRenderer = 0;
  bool enableRenderers = false;
  bool enableLaserSteps = false;
  float enableRendererTime = 0.f;
  engine::Handle<engine::SceneObject> clue;
  engine::Handle<engine::SceneObject> key;
  std::vector<engine::Handle<engine::SceneObject>> boosters;
  engine::Handle<engine::SceneObject> projector;
  int currentStep = 0;
  float enableMovableLasersDelay = 0.f;
  bool movableLasersLoop = false;
  float enableByStepDelay = 0.25f;
  float changeFlamerStateDelay = 0.f;
  float changeFlamersStateDelay = 0.f;
  float enableByStepDelayTime = 0.f;
  std::vector<Step> laserSteps;
  std::vector<engine::Handle<MovableLaser>> movableLasers;
  std::vector<engine::Handle<SecurityCamera>> securityCameras;
  std::vector<engine::Handle<engine::SceneObject>> cameras;  // the show/hide list
  bool enableFlamers = false;
  bool changeFlamersState = false;
  int changeFlamerStateIndex = 0;  // never reset: the sequence runs once per obstacle
  float changeFlamersStateTime = 0.f;
  float changeFlamerStateTime = 0.f;

  // Seconds of real time between two meshes of the build-up.
  static constexpr float BuildUpInterval = 0.025f;
  // Squared RGBA distance below which two colours count as equal.
  static constexpr float ColorEpsilon = 9.9999994e-11f;

  const std::vector<engine::Handle<DestructibleObject>>& DestructibleObjects() const {
    return destructibleObjects_;
  }
  const Configuration::Obstacle& Obstacle() const { return obstacle_; }

  void Init(const Configuration::Obstacle& obstacle);
  void Combine();
  void Show(bool show);
  void ShowMovableLasers();
  void SetDestructibleMotionMultiplier(float speed, float delay);
  void EnableFlamers();

  void OnFrame() override;
  void OnEndOfFrame() override;
  void RemapHandles(const engine::RemapTable& table) override;

 private:
  void StepSequence();
  void ColorCheck();
  void BuildUp();

  std::vector<engine::Handle<DestructibleObject>> destructibleObjects_;
  Configuration::Obstacle obstacle_;
};

}  // namespace lightfoot
