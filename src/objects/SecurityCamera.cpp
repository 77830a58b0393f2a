/*
 * Turns four corner nodes into a flat quad that serves as both the drawn mesh and the collision
 * area. OnStart calls Build until one attempt succeeds. Build checks every node first, then fills
 * the mesh, UVs and bounds, and last adds the collider and renderer to the camera object.
 */
#include "objects/SecurityCamera.h"

#include <memory>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/Fields.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/MaterialFields.h"
#include "engine/render/MeshRenderer.h"

namespace lightfoot {

void SecurityCamera::OnStart() {
  if (!built_) Build();
}

void SecurityCamera::Build() {
  if (nodes.size() != 4) {
    engine::Log::Error("Security camera {0} needs four nodes, has {1}!", GetObject().name,
                       nodes.size());
    return;
  }
  std::array<glm::vec3, 4> corners{};
  for (size_t i = 0; i < 4; ++i) {
    engine::Transform* node = nodes[i].Get();
    if (!node) {
      engine::Log::Error("Security camera {0} has a missing node {1}!", GetObject().name, i);
      return;
    }
    // Dropping z keeps the quad flat. localPosition is relative to the node's parent, so the nodes
    // must be direct children of the camera object.
    corners[i] = glm::vec3(node->localPosition.x, node->localPosition.y, 0.f);
  }
  // Set only once all nodes are valid, so a failed attempt adds nothing and the next OnStart tries
  // again.
  built_ = true;

  viewMesh_.positions.assign(corners.begin(), corners.end());
  viewMesh_.indices = {0, 1, 3, 1, 2, 3};
  uvs_ = {glm::vec2(0, 0), glm::vec2(0, 1), glm::vec2(1, 1), glm::vec2(1, 0)};
  // Vertex normals: the sum of the normals of the triangles each vertex is in.
  viewMesh_.normals.assign(4, glm::vec3(0.f));
  for (size_t t = 0; t < viewMesh_.indices.size(); t += 3) {
    std::uint32_t a = viewMesh_.indices[t], b = viewMesh_.indices[t + 1],
                  c = viewMesh_.indices[t + 2];
    // Left unnormalized, so larger triangles weigh more. Corners (0,0), (0,1), (1,1), (1,0) give
    // (0,0,-1) for both triangles.
    glm::vec3 normal = glm::cross(corners[b] - corners[a], corners[c] - corners[a]);
    viewMesh_.normals[a] += normal;
    viewMesh_.normals[b] += normal;
    viewMesh_.normals[c] += normal;
  }
  for (glm::vec3& normal : viewMesh_.normals)
    normal = glm::length(normal) > 0.f ? glm::normalize(normal) : glm::vec3(0, 0, -1);
  // Starting from a corner rather than zero keeps the origin out: x from 2 to 5 stays 2 to 5.
  boundsMin_ = boundsMax_ = corners[0];
  for (const glm::vec3& corner : corners) {
    boundsMin_ = glm::min(boundsMin_, corner);
    boundsMax_ = glm::max(boundsMax_, corner);
  }

  engine::Collider* volume = engine::Collider::AddArea(GetObject(), corners);
  (void)volume;
  // What is drawn is what is touched: the renderer draws this very mesh.
  auto* renderer = GetObject().AddComponent<engine::MeshRenderer>();
  renderer->mesh = engine::MeshKind::Custom;
  renderer->customMesh = std::make_shared<engine::MeshData>(viewMesh_);
  renderer->material = material;
}

void SecurityCamera::DescribeFields(engine::FieldTable<SecurityCamera>& table) {
  table.Add("material", &SecurityCamera::material);
  table.Add("nodes", &SecurityCamera::nodes);
}

}  // namespace lightfoot
