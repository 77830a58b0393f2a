#include "objects/DestructibleObject.h"

#include "engine/Fields.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/render/MeshRenderer.h"

#include "look/MaterialLibrary.h"
#include "objects/DestructibleFrags.h"

namespace lightfoot {

Trigger::Type DestructibleObject::TriggerType() const {
  const Trigger* sensor = trigger.Get();
  return sensor ? sensor->type : Trigger::Type::None;
}

void DestructibleObject::Setup(const engine::Material& material) {
  // A location may name its wall material; only a material the library knows replaces the
  // template's own (a bare name would turn the wall plain white).
  if (engine::MeshRenderer* renderer = solid.Get())
    renderer->material = MaterialLibrary::Resolve(material, renderer->material);
}

void DestructibleObject::Break(bool isBroken) {
  isBroken_ = isBroken;
  if (engine::MeshRenderer* renderer = solid.Get()) renderer->GetObject().SetActive(!isBroken);
  DestructibleFrags* fragments = frags.Get();
  if (fragments) fragments->GetObject().SetActive(isBroken);
  if (!isBroken || !fragments) return;

  // The fragments stop scrolling with the obstacle: they stay where the part broke.
  fragments->GetTransform().SetParent(nullptr, true);
  fragments->isFadingOut = true;

  engine::Scene* scene = GetObject().GetScene();
  if (!scene) return;
  engine::SceneObject* copy = scene->Instantiate(fragments->GetObject());
  if (auto* copyFrags = copy->GetComponent<DestructibleFrags>()) {
    if (engine::MeshRenderer* renderer = solid.Get()) copyFrags->SetMaterial(renderer->material);
  }
  copy->SetActive(true);
  scene->Destroy(copy, CopyLifetime);
}

void DestructibleObject::DescribeFields(engine::FieldTable<DestructibleObject>& table) {
  table.Add("solid", &DestructibleObject::solid);
  table.Add("frags", &DestructibleObject::frags);
  table.Add("trigger", &DestructibleObject::trigger);
}

}  // namespace lightfoot
