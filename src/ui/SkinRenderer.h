#pragma once

#include <memory>
#include <string_view>
#include <tuple>

#include <glm/vec3.hpp>

#include "engine/AssetRef.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/render/RenderTexture.h"

namespace engine {
class Animator;
class Camera;
class ParticleEffect;
class Scene;
class Transform;
}  // namespace engine

namespace lightfoot {

// A small off-screen studio: a copy of a skin's character model and a camera that renders it
// into a texture, which a UI element shows. The studio comes from a template (a camera, a light
// and a "Stage" child where the model stands); whatever object the skin's model template holds
// is copied, so the preview always shows the model the character wears in play.
class SkinRenderer final : public engine::ComponentOf<SkinRenderer> {
 public:
  static constexpr const char* StageName = "Stage";
  // Sides of the preview textures, in pixels: a list item's or a cell's, and a whole screen's.
  static constexpr int ItemPreviewSize = 256;
  static constexpr int ScreenPreviewSize = 512;

  engine::Handle<engine::Camera> cam;
  engine::Handle<engine::Transform> root;
  engine::Handle<engine::Animator> animator;

  // A copy of the studio template at the top of the scene, moved by `offset` from the template's
  // position so that no two studios see each other; an empty studio when the template is missing.
  static SkinRenderer* Create(engine::Scene& scene, const engine::TemplateRef& studio,
                              glm::vec3 offset);

  // Points the camera at `texture`, copies `model` under the stage and freezes or animates it.
  void Setup(std::shared_ptr<engine::RenderTexture> texture, const engine::TemplateRef& model,
             bool animated);
  // False: the model stands still (controller speed 0); true: speed 1 and the "Idle" state.
  void Animate(bool animate);
  // Plays the named state of the model.
  void Play(std::string_view state);
  // The model copy on the stage, if any.
  engine::SceneObject* Model() const;
  // Plays `effect` between the camera and the model, so that the burst shows in the preview
  // (particles are drawn by the cameras that see them, not by the UI).
  void PlayEffect(engine::ParticleEffect& effect) const;

  auto HandleFields() { return std::tie(cam, root, animator); }
};

}  // namespace lightfoot
