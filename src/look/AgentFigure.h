#pragma once

#include <array>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Transform.h"

#include "look/AgentClips.h"

namespace engine {
class Animator;
class SceneObject;
class TemplateStore;
}  // namespace engine

namespace lightfoot {

class AgentLook;

// The articulated agent: head, torso, upper and lower arms and legs, hands and feet made of the
// renderer's code-made meshes, with the skin's colours and accessories, under the skin model's
// "Geometry/Whole" (so the split into pieces of a violent death hides it like the old body).
// The skin's animator drives its joints through the moves of AgentClips; this component, on the
// skin model's root, blends each new move in from the pose the figure had, so moves never snap.
class AgentFigure : public engine::ComponentOf<AgentFigure> {
 public:
  // Seconds a new move takes to blend in.
  static constexpr float BlendSeconds = 0.14f;
  // Where the figure hangs below the skin model's root.
  static constexpr const char* RootPath = "Geometry/Whole/Figure";

  // Dresses one skin template: builds the figure (colours from `look`, or from the template's
  // own materials without one), hides the old body meshes, adds the figure's tracks to the
  // animator's states and the states it lacks, and adds this component. False when the template
  // is not a skin model (no "Geometry/Whole").
  static bool Dress(engine::SceneObject& skinRoot, engine::TemplateStore& templates);

  void OnStart() override;
  void OnEndOfFrame() override;

 private:
  struct Joint {
    engine::Handle<engine::Transform> transform;
    glm::quat from{1.f, 0.f, 0.f, 0.f}, last{1.f, 0.f, 0.f, 0.f};
    glm::vec3 fromPosition{0.f}, lastPosition{0.f};
  };
  static constexpr size_t JointCount = 11;

  engine::Handle<engine::Animator> animator_;
  std::array<Joint, JointCount> joints_{};
  std::string state_;
  float blend_ = 1.f;  // 0 just switched, 1 done
  bool found_ = false;
};

}  // namespace lightfoot
