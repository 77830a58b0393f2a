#pragma once

#include <memory>

#include "engine/Component.h"
#include "engine/render/Material.h"
#include "engine/render/MeshData.h"
#include "engine/render/MeshKind.h"

namespace engine {

// Draws one mesh made in code with one material at its object's world pose. `color` tints the
// material per object, so obstacles of one template can be coloured apart without copying
// materials.
class MeshRenderer final : public ComponentOf<MeshRenderer> {
 public:
  MeshKind mesh = MeshKind::Box;
  char letter = 'A';  // the character of an ExtrudedLetter mesh
  // The triangles of a Custom mesh, shared by the copies of a template (made in code, not read).
  std::shared_ptr<const MeshData> customMesh;
  Material material;
  Color color = Color::White();  // multiplies the material colour
  int layer = 0;                 // 0 to 31; cameras draw the layers of their culling mask

  // The colour the renderer draws with: material colour times the object's tint.
  Color FinalColor() const {
    return {material.color.r * color.r, material.color.g * color.g, material.color.b * color.b,
            material.color.a * color.a};
  }
};

}  // namespace engine
