#pragma once

#include <array>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/render/Material.h"
#include "engine/render/MeshData.h"

namespace engine {
class Collider;
class MeshRenderer;
class Transform;
template <class T>
class FieldTable;
}  // namespace engine

namespace lightfoot {

// The visible and touchable view area of a security camera, built once on first activation from
// four corner nodes: a quad mesh in the camera object's own space (triangles (0, 1, 3) and
// (1, 2, 3)), a renderer drawing it with `material`, and a thin collision volume of the same
// shape. It moves with the camera object afterwards. Contact is reported by the camera template's
// Trigger of type Camera.
class SecurityCamera : public engine::ComponentOf<SecurityCamera> {
 public:
  // The settings a template file gives.
  static void DescribeFields(engine::FieldTable<SecurityCamera>& table);
  engine::Material material;
  std::vector<engine::Handle<engine::Transform>> nodes;  // exactly four corners

  // The built area (empty before the first activation or after a content error).
  const engine::MeshData& ViewMesh() const { return viewMesh_; }
  const std::array<glm::vec2, 4>& ViewUvs() const { return uvs_; }
  glm::vec3 BoundsMin() const { return boundsMin_; }
  glm::vec3 BoundsMax() const { return boundsMax_; }
  bool IsBuilt() const { return built_; }

  void OnStart() override;

 private:
  void Build();

  engine::MeshData viewMesh_;
  std::array<glm::vec2, 4> uvs_{};
  glm::vec3 boundsMin_{0.f};
  glm::vec3 boundsMax_{0.f};
  bool built_ = false;
};

}  // namespace lightfoot
