/*
 * Builds and drives a preview studio. Create makes the studio object and settles which camera and
 * stage it uses; Setup then hands the texture to the camera, replaces what stands on the stage and
 * keeps the new model's animator. Animate and Play work through that animator handle and do
 * nothing while it is empty, so they belong after Setup.
 */
#include "ui/SkinRenderer.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/animation/Animator.h"
#include "engine/animation/ParticleEffect.h"
#include "engine/render/Camera.h"

namespace lightfoot {

SkinRenderer* SkinRenderer::Create(engine::Scene& scene, const engine::TemplateRef& studio,
                                   glm::vec3 offset) {
  const engine::SceneObject* source =
      studio.Empty() ? nullptr : engine::Engine::Current().Templates().Get(studio.path);
  engine::SceneObject* copy = nullptr;
  if (source) {
    copy = scene.Instantiate(*source);
  } else {
    if (!studio.Empty()) engine::Log::Warning("Skin studio {0} not found!", studio.path);
    copy = scene.CreateObject("SkinRenderer");
  }
  // The offset is added to the template's own position, so copies made with different offsets
  // stand apart.
  copy->GetTransform().SetPosition(copy->GetTransform().Position() + offset);
  SkinRenderer* renderer = copy->GetComponent<SkinRenderer>();
  if (!renderer) renderer = copy->AddComponent<SkinRenderer>();
  // A camera or root already set on the copy is kept; the search only fills the gaps.
  if (!renderer->cam.Get()) renderer->cam = copy->GetComponentInChildren<engine::Camera>(true);
  if (!renderer->root.Get()) {
    engine::Transform& own = copy->GetTransform();
    for (size_t i = 0; i < own.ChildCount(); ++i) {
      if (own.GetChild(i)->GetObject().name == StageName) renderer->root = own.GetChild(i);
    }
    // With no "Stage" child the model stands directly under the studio object, so Setup still has
    // a parent for it.
    if (!renderer->root.Get()) renderer->root = &own;
  }
  return renderer;
}

void SkinRenderer::Setup(std::shared_ptr<engine::RenderTexture> texture,
                         const engine::TemplateRef& model, bool animated) {
  if (engine::Camera* camera = cam.Get()) camera->targetTexture = std::move(texture);
  engine::Transform* stage = root.Get();
  if (!stage) return;
  engine::Scene& scene = *GetObject().GetScene();
  // Setup may run again on the same studio. The old model must leave first, since Model returns
  // the first child of the stage.
  while (stage->ChildCount() > 0) {
    engine::SceneObject& old = stage->GetChild(stage->ChildCount() - 1)->GetObject();
    // Detaching lowers ChildCount at once, so the loop ends whether or not Destroy removes the
    // object immediately.
    old.GetTransform().SetParent(nullptr, false);
    scene.Destroy(&old);
  }
  const engine::SceneObject* source =
      model.Empty() ? nullptr : engine::Engine::Current().Templates().Get(model.path);
  if (!source) {
    engine::Log::Warning("Skin model {0} not found!", model.path);
    // The previous model is gone by now, so its animator must not stay in the handle.
    animator = {};
    return;
  }
  engine::SceneObject* copy = scene.Instantiate(*source, stage);
  animator = copy->GetComponentInChildren<engine::Animator>(true);
  Animate(animated);
}

engine::SceneObject* SkinRenderer::Model() const {
  engine::Transform* stage = root.Get();
  return stage && stage->ChildCount() > 0 ? &stage->GetChild(0)->GetObject() : nullptr;
}

void SkinRenderer::PlayEffect(engine::ParticleEffect& effect) const {
  // The studio's camera stands before the stage, a little above it; the burst starts between
  // the two, at the height of the model's chest.
  const engine::Transform* stage = root.Get();
  const glm::vec3 base = stage ? stage->Position() : GetTransform().Position();
  effect.GetTransform().SetPosition(base + glm::vec3{0.f, 1.1f, -0.6f});
  if (!effect.GetObject().ActiveSelf()) effect.GetObject().SetActive(true);
  effect.Play();
}

void SkinRenderer::Animate(bool animate) {
  engine::Animator* controller = animator.Get();
  if (!controller) return;
  // Speed 0 holds the pose the model is in; no other state is chosen.
  controller->speed = animate ? 1.f : 0.f;
  if (animate) controller->Play("Idle");
}

void SkinRenderer::Play(std::string_view state) {
  // Models made before a state existed simply keep their current one.
  engine::Animator* controller = animator.Get();
  if (controller && controller->HasState(state)) controller->Play(state);
}

}  // namespace lightfoot
