#pragma once

namespace engine {

// The meshes the renderer makes in code. All are centred on the origin and one unit in size
// (the box spans -0.5..0.5, the sphere has diameter 1, the cylinder and capsule are 1 wide and
// 2 high as a character-sized primitive, the quad and plane are 1 x 1 facing -z and +y).
// ExtrudedLetter is one character of the mesh renderer's `letter`, 1 high and 0.2 deep. The cone
// is 1 wide at its base (y = -1) and comes to a point at y = 1. Custom is the mesh renderer's own
// `customMesh`, made in code (merged panels, markers). Template files name the kinds up to
// ExtrudedLetter; Cone and Custom are for meshes the game builds in code.
enum class MeshKind {
  None,
  Box,
  Cylinder,
  Capsule,
  Sphere,
  Quad,
  Plane,
  ExtrudedLetter,
  Cone,
  Custom
};

}  // namespace engine
