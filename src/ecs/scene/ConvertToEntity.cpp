#include "ecs/scene/ConvertToEntity.h"

#include "engine/SceneObject.h"

#include "ecs/scene/EntityProvider.h"

namespace ecs {

namespace {
// The world of the live conversion system, so that a destroyed object can delete its entity.
World* liveWorld = nullptr;
}  // namespace

void ConvertToEntity::OnStart() {
  if (IsConverted()) return;
  SceneConversionSystem::Pending().emplace_back(this);
  // A live group converts at its next run; nothing else to do here.
}

void ConvertToEntity::OnDestroy() {
  if (!entity_.IsNull() && world_ == liveWorld && world_ && world_->IsAlive(entity_)) {
    world_->DelEntity(entity_);
  }
  entity_ = {};
}

void ConvertToEntity::Convert(World& world) {
  world_ = &world;
  entity_ = world.NewEntity();
  for (EntityProvider* provider : GetObject().GetComponents<EntityProvider>()) {
    provider->Convert(world, entity_);
  }
}

std::vector<engine::Handle<ConvertToEntity>>& SceneConversionSystem::Pending() {
  static std::vector<engine::Handle<ConvertToEntity>> pending;
  return pending;
}

void SceneConversionSystem::Run() {
  World& world = GetWorld();
  liveWorld = &world;
  auto& pending = Pending();
  if (pending.empty()) return;
  // Conversion may start further objects; take the current list and walk that.
  std::vector<engine::Handle<ConvertToEntity>> batch;
  batch.swap(pending);
  for (auto& handle : batch) {
    if (ConvertToEntity* marker = handle.Get(); marker && !marker->IsConverted()) {
      marker->Convert(world);
    }
  }
}

void SceneConversionSystem::Destroy() {
  if (liveWorld == &GetWorld()) liveWorld = nullptr;
  Pending().clear();
}

}  // namespace ecs
