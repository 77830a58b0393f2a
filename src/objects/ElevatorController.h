#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"

namespace engine {
class Animator;
class MeshRenderer;
struct Material;
template <class T>
class FieldTable;
}  // namespace engine

namespace lightfoot {

// The elevator at the end of a level. Its doors follow IsOpen through the doors animator's bool
// parameter "open".
class ElevatorController : public engine::ComponentOf<ElevatorController> {
 public:
  // The settings a template file gives.
  static void DescribeFields(engine::FieldTable<ElevatorController>& table);
  engine::Handle<engine::Animator> doorsAnimator;
  engine::Handle<engine::MeshRenderer> wallRenderer;
  bool isOpen = false;

  bool IsOpen() const { return isOpen; }
  void SetIsOpen(bool value);
  void SetMaterial(const engine::Material& material);
  // The doors' float parameter "pos"; nothing in the game calls it.
  void SetPos(float pos);
};

}  // namespace lightfoot
