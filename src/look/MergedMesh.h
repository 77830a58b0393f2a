#pragma once

#include <map>
#include <memory>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat4x4.hpp>

#include "engine/render/MeshData.h"
#include "engine/render/MeshKind.h"

namespace lightfoot {

// Primitives merged into one mesh, so a set of panels, lines or symbols of one colour costs one
// draw call.
class MergedMesh {
 public:
  void Add(engine::MeshKind kind, glm::vec3 centre, glm::vec3 size,
           const glm::mat4& turn = glm::mat4(1.f), char letter = 'A') {
    const int key = static_cast<int>(kind) << 8 | static_cast<unsigned char>(letter);
    auto it = unit_.find(key);
    if (it == unit_.end()) it = unit_.emplace(key, engine::MeshData::Make(kind, letter)).first;
    mesh_.Append(it->second, glm::scale(glm::translate(glm::mat4(1.f), centre) * turn, size));
  }
  // A round kind with few triangles (MeshData::MakeRound), for small parts.
  void AddRound(engine::MeshKind kind, int segments, glm::vec3 centre, glm::vec3 size,
                const glm::mat4& turn = glm::mat4(1.f)) {
    const int key = 1 << 16 | static_cast<int>(kind) << 8 | segments;
    auto it = unit_.find(key);
    if (it == unit_.end())
      it = unit_.emplace(key, engine::MeshData::MakeRound(kind, segments, 2)).first;
    mesh_.Append(it->second, glm::scale(glm::translate(glm::mat4(1.f), centre) * turn, size));
  }
  void Box(glm::vec3 centre, glm::vec3 size) { Add(engine::MeshKind::Box, centre, size); }
  // A box turned about z by `degrees` (flat symbols seen from the front).
  void TiltedBox(glm::vec3 centre, glm::vec3 size, float degrees) {
    Add(engine::MeshKind::Box, centre, size,
        glm::rotate(glm::mat4(1.f), glm::radians(degrees), {0.f, 0.f, 1.f}));
  }
  // A primitive that stands along y, laid along z.
  void Along(engine::MeshKind kind, glm::vec3 centre, glm::vec3 size) {
    Add(kind, centre, size, glm::rotate(glm::mat4(1.f), glm::radians(90.f), {1.f, 0.f, 0.f}));
  }
  bool Empty() const { return mesh_.positions.empty(); }
  // The mesh, with its positions made relative to `origin` (where its object will stand).
  std::shared_ptr<const engine::MeshData> Take(glm::vec3 origin = glm::vec3{0.f}) {
    for (glm::vec3& position : mesh_.positions) position -= origin;
    return std::make_shared<engine::MeshData>(std::move(mesh_));
  }

 private:
  engine::MeshData mesh_;
  std::map<int, engine::MeshData> unit_;
};

}  // namespace lightfoot
