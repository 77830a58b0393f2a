#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"

namespace engine {
class Animation;
class Transform;
template <class T>
class FieldTable;
}  // namespace engine

namespace lightfoot {

// One gun of the camera death: a shot plays the firing clip and leaves a bullet for 1 s.
class Turret : public engine::ComponentOf<Turret> {
 public:
  // The settings a template file gives.
  static void DescribeFields(engine::FieldTable<Turret>& table);
  engine::Handle<engine::Animation> shotAnimation;
  engine::Handle<engine::SceneObject> bulletPrefab;  // a template object
  engine::Handle<engine::Transform> bulletParent;

  static constexpr float BulletLifetime = 1.f;

  void Fire();
  // Fire after `delay` seconds of game time.
  void Fire(float delay);
};

}  // namespace lightfoot
