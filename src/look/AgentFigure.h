#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Transform.h"

#include "look/AgentClips.h"

namespace engine {
class Animator;
class MeshRenderer;
class SceneObject;
class TemplateStore;
}  // namespace engine

namespace lightfoot {

class AgentLook;

// The articulated agent: head, torso, upper and lower arms and legs, hands and feet made of the
// renderer's code-made meshes, with the skin's colours and accessories, on the skin model's root
// beside its "Geometry" (whose place it follows every frame). The skin's animator drives its
// joints through the moves of AgentClips; this component, on the skin model's root, blends each
// new move in from the pose the figure had, so moves never snap.
// The split into pieces of a violent death ("Geometry/Whole" hidden, the pieces shown) is left
// as it is; how the split model looks depends on the kind of death: a laser shows the pieces and
// hides the figure, a flame keeps the figure (scorched, with embers rising) and a camera keeps it
// (caught in the spotlight), both with the pieces drawing nothing.
class AgentFigure : public engine::ComponentOf<AgentFigure> {
 public:
  enum class DeathLook { Pieces, Scorched, Spotlight };

  // Seconds a new move takes to blend in.
  static constexpr float BlendSeconds = 0.14f;
  // Where the figure hangs below the skin model's root.
  static constexpr const char* RootPath = "Figure";
  // Squash and stretch at take-off, landing and the drop into a slide: the figure's height is
  // scaled up to these (its width the other way) and back within SquashSeconds of game time.
  static constexpr float StretchScale = 1.1f;
  static constexpr float SquashScale = 0.9f;
  static constexpr float SquashSeconds = 0.12f;

  // Dresses one skin template: builds the figure (colours from `look`, or from the template's
  // own materials without one), hides the old body meshes, adds the figure's tracks to the
  // animator's states and the states it lacks, and adds this component. False when the template
  // is not a skin model (no "Geometry/Whole").
  static bool Dress(engine::SceneObject& skinRoot, engine::TemplateStore& templates);

  // How a split model shows the death that split it; Pieces until told otherwise.
  void ShowDeath(DeathLook look);
  DeathLook Death() const { return death_; }
  // Whether the split model shows the figure (and hides the pieces).
  bool ShowsFigure() const;
  // The height scale of the squash or stretch under way (1 when none).
  float SquashNow() const;
  // With a floor set, the figure is lifted so that no foot, knee or the head sinks under it (a
  // dive's low anchor would otherwise bury the legs, and the floor's lines would cross them).
  void KeepAbove(float floorY) {
    keepAbove_ = true;
    floorY_ = floorY;
  }
  float Lift() const { return lift_; }

  void OnStart() override;
  void OnEndOfFrame() override;

 private:
  struct Joint {
    engine::Handle<engine::Transform> transform;
    glm::quat from{1.f, 0.f, 0.f, 0.f}, last{1.f, 0.f, 0.f, 0.f};
    glm::vec3 fromPosition{0.f}, lastPosition{0.f};
  };
  static constexpr size_t JointCount = 11;

  void FollowGeometry();
  void ApplyDeathLook();
  // Swings a cape from its hinge: lifted by the move, fluttering while the agent moves.
  void SwingCape();
  void StartSquash(std::string_view from, std::string_view to);
  void Squash();
  void StayAboveFloor();

  engine::Handle<engine::Animator> animator_;
  engine::Handle<engine::Transform> figure_, geometry_, whole_;
  std::vector<engine::Handle<engine::MeshRenderer>> pieces_;  // renderers of the split's pieces
  DeathLook death_ = DeathLook::Pieces;
  bool figureShown_ = true;
  bool scorchStarted_ = false;
  std::array<Joint, JointCount> joints_{};
  std::string state_;
  engine::Handle<engine::Transform> cape_;  // the cape's hinge, when the skin has one
  float capeFlare_ = 0.f;
  float blend_ = 1.f;  // 0 just switched, 1 done
  bool keepAbove_ = false;
  float floorY_ = 0.f;
  float lift_ = 0.f;
  float squashTarget_ = 1.f;
  float squashTime_ = SquashSeconds;  // done
  bool found_ = false;
};

}  // namespace lightfoot
