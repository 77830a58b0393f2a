#pragma once

namespace engine {

class SceneObject;

// Puts every mesh and line renderer of an object and its children (inactive ones too) on a
// renderer layer (0 to 31), e.g. a model copied into a preview studio.
void SetRenderLayer(SceneObject& root, int layer);

}  // namespace engine
