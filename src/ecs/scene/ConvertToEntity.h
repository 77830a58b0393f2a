#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"

#include "ecs/Entity.h"
#include "ecs/System.h"
#include "ecs/World.h"

namespace ecs {

// The conversion marker of a scene object or template. When the object starts it queues itself;
// the conversion system (the first system of the frame group) then creates one entity for it and
// lets each provider on the object add its value. Objects that start before the world exists wait
// in the queue. Destroying the object deletes its entity.
class ConvertToEntity final : public engine::ComponentOf<ConvertToEntity> {
 public:
  void OnStart() override;
  void OnDestroy() override;

  bool IsConverted() const { return !entity_.IsNull(); }
  Entity GetEntity() const { return entity_; }

 private:
  friend class SceneConversionSystem;
  void Convert(World& world);

  Entity entity_;
  World* world_ = nullptr;
};

// Converts the queued markers, in the order their objects started, at the start of each run of
// the group (and once at its initialisation).
class SceneConversionSystem final : public InitSystem, public RunSystem, public DestroySystem {
 public:
  void Init() override { Run(); }
  void Run() override;
  void Destroy() override;

  // Markers waiting for a world; process-wide because objects may start before any world exists.
  static std::vector<engine::Handle<ConvertToEntity>>& Pending();
};

}  // namespace ecs
