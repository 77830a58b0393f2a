#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"

#include "objects/Trigger.h"

namespace engine {
class MeshRenderer;
struct Material;
template <class T>
class FieldTable;
}  // namespace engine

namespace lightfoot {

class DestructibleFrags;

// A glass pane or wall the player can burst through: an intact solid, an inactive fragments
// object and the part's Trigger (of type Glass or Wall). Breaking swaps the solid for its
// fragments, which stay in the world where they broke and fade, and adds a fading copy of the
// fragments that is gone after 1 s.
class DestructibleObject : public engine::ComponentOf<DestructibleObject> {
 public:
  // The settings a template file gives.
  static void DescribeFields(engine::FieldTable<DestructibleObject>& table);
  engine::Handle<engine::MeshRenderer> solid;
  engine::Handle<DestructibleFrags> frags;
  engine::Handle<Trigger> trigger;

  // Seconds the fading copy of the fragments lives.
  static constexpr float CopyLifetime = 1.f;

  bool IsBroken() const { return isBroken_; }
  Trigger::Type TriggerType() const;

  // Gives the solid the location's wall material when that is a real one (MaterialLibrary);
  // otherwise the template's material stays.
  void Setup(const engine::Material& material);
  void Break(bool isBroken);

 private:
  bool isBroken_ = false;
};

}  // namespace lightfoot
