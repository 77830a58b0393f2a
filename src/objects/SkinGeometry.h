#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"

namespace engine {
template <class T>
class FieldTable;
}  // namespace engine

namespace lightfoot {

// The player model's split into pieces for a violent death: `parts` holds the whole body first,
// then its pieces (the children of the model's second child).
class SkinGeometry : public engine::ComponentOf<SkinGeometry> {
 public:
  // The settings a template file gives.
  static void DescribeFields(engine::FieldTable<SkinGeometry>& table);
  std::vector<engine::Handle<engine::SceneObject>> parts;

  // Collects `parts` the first time (later calls keep them).
  void Combine();
  // Whole body (false) or pieces (true).
  void Divide(bool divide);

 private:
  bool combined_ = false;
};

}  // namespace lightfoot
