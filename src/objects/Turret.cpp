/*
 * Fires a gun shot, at once or after a delay, by playing a clip and creating a bullet that is
 * removed after a fixed time.
 */
#include "objects/Turret.h"

#include "engine/Fields.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/animation/Animation.h"

namespace lightfoot {

void Turret::Fire() {
  // The clip plays even when there is no bullet template or scene to create a bullet in.
  if (engine::Animation* animation = shotAnimation.Get()) animation->Play();
  engine::SceneObject* prefab = bulletPrefab.Get();
  engine::Scene* scene = GetObject().GetScene();
  if (!prefab || !scene) return;
  engine::SceneObject* bullet = scene->Instantiate(*prefab, bulletParent.Get());
  // The removal is scheduled at creation, so the bullet needs no timer of its own.
  scene->Destroy(bullet, BulletLifetime);
}

void Turret::Fire(float delay) {
  // The call inside the lambda has no argument and so picks the immediate overload. The references
  // are looked up when the delay ends, not when it starts.
  Invoke("Fire", delay, [this] { Fire(); });
}

void Turret::DescribeFields(engine::FieldTable<Turret>& table) {
  table.Add("shotAnimation", &Turret::shotAnimation);
  table.Add("bulletPrefab", &Turret::bulletPrefab);
  table.Add("bulletParent", &Turret::bulletParent);
}

}  // namespace lightfoot
