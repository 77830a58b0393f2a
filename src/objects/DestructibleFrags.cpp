/*
 * Collects the fragments' renderers, gives them one material and fades its alpha frame by frame.
 * The fade needs both isFadingOut and an earlier SetMaterial; until then OnFrame returns at once.
 */
#include "objects/DestructibleFrags.h"

#include <algorithm>

#include "engine/Fields.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/MeshRenderer.h"

namespace lightfoot {

void DestructibleFrags::Setup() {
  renderers.clear();
  for (engine::Transform* child : GetTransform().Children())
    if (auto* renderer = child->GetObject().GetComponent<engine::MeshRenderer>())
      renderers.emplace_back(renderer);
}

void DestructibleFrags::SetMaterial(const engine::Material& shared) {
  material = shared;
  hasMaterial_ = true;
  // The fade scales this alpha, so a half-transparent pane starts at 0.5, not at 1.
  initialTransparency = shared.color.a;
  for (const auto& handle : renderers)
    if (engine::MeshRenderer* renderer = handle.Get()) renderer->material = material;
}

void DestructibleFrags::OnFrame() {
  if (!isFadingOut || !hasMaterial_ || material.color.a <= 0.f) return;
  // Uses lerpTime before this frame's step. From an initial 0.8, a lerpTime of 0.5 gives 0.4; at 1
  // the alpha is 0 and the check above ends the work.
  material.color.a = initialTransparency * (1.f - std::clamp(lerpTime, 0.f, 1.f));
  lerpTime += engine::Time::DeltaTime() / FadeSeconds;
  // Materials are values here, so the shared one is written to every fragment.
  for (const auto& handle : renderers)
    if (engine::MeshRenderer* renderer = handle.Get())
      renderer->material.color.a = material.color.a;
}

void DestructibleFrags::DescribeFields(engine::FieldTable<DestructibleFrags>& table) {
  table.Add("renderers", &DestructibleFrags::renderers);
}

}  // namespace lightfoot
