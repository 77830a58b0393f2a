/*
 * Yields the line's points in world space, as a copy the caller may change without touching the
 * component.
 */
#include "engine/render/LineRenderer.h"

namespace engine {

std::vector<glm::vec3> LineRenderer::WorldPositions() const {
  if (useWorldSpace) return positions;
  std::vector<glm::vec3> world;
  world.reserve(positions.size());
  for (const glm::vec3& local : positions) world.push_back(GetTransform().TransformPoint(local));
  return world;
}

}  // namespace engine
