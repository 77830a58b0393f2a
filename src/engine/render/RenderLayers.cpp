/*
 * Walks the subtree once per renderer type and overwrites each layer field; the number is stored
 * as given, so callers keep it in range.
 */
#include "engine/render/RenderLayers.h"

#include "engine/SceneObject.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

void SetRenderLayer(SceneObject& root, int layer) {
  for (MeshRenderer* renderer : root.GetComponentsInChildren<MeshRenderer>(true))
    renderer->layer = layer;
  for (LineRenderer* line : root.GetComponentsInChildren<LineRenderer>(true)) line->layer = layer;
}

}  // namespace engine
