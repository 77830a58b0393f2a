#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/render/Material.h"

namespace engine {
class MeshRenderer;
template <class T>
class FieldTable;
}  // namespace engine

namespace lightfoot {

// The fragments of a broken pane or wall. Once a material is set, all fragments share it; while
// fading, its alpha falls from the material's own to 0 over 1.5 s of game time.
class DestructibleFrags : public engine::ComponentOf<DestructibleFrags> {
 public:
  // The settings a template file gives.
  static void DescribeFields(engine::FieldTable<DestructibleFrags>& table);
  std::vector<engine::Handle<engine::MeshRenderer>> renderers;  // one per fragment, child order
  bool isFadingOut = false;
  engine::Material material;
  float initialTransparency = 0.f;
  float lerpTime = 0.f;  // 0 to 1

  static constexpr float FadeSeconds = 1.5f;

  bool HasMaterial() const { return hasMaterial_; }

  // Fills `renderers` from the direct children (content preparation).
  void Setup();
  void SetMaterial(const engine::Material& shared);

  void OnFrame() override;

 private:
  bool hasMaterial_ = false;
};

}  // namespace lightfoot
