#pragma once

#include "engine/Component.h"

namespace engine {
template <class T>
class FieldTable;
}  // namespace engine

namespace lightfoot {

// The size marker of a scenery piece: the length along the corridor it occupies. Its outline is
// 5.2 wide and 6.75 high, standing on the piece's origin.
class SceneryController : public engine::ComponentOf<SceneryController> {
 public:
  // The settings a template file gives.
  static void DescribeFields(engine::FieldTable<SceneryController>& table);
  float width = 0.f;
};

}  // namespace lightfoot
