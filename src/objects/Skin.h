#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"

namespace engine {
class Camera;
}

namespace engine {
template <class T>
class FieldTable;
}  // namespace engine

namespace lightfoot {

// On skin models: the model's preview camera and model object; no behaviour of its own.
class Skin : public engine::ComponentOf<Skin> {
 public:
  // The settings a template file gives.
  static void DescribeFields(engine::FieldTable<Skin>& table);
  engine::Handle<engine::Camera> cam;
  engine::Handle<engine::SceneObject> skin;
};

}  // namespace lightfoot
