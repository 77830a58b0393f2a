#pragma once

#include "engine/Remap.h"

#include "ecs/scene/EntityProvider.h"

#include "core/LevelScroll.h"
#include "core/Obstacle.h"
#include "core/Player.h"
#include "core/TimingZone.h"

namespace lightfoot {

// The four scene providers: each holds the authored value of its component and adds it to the
// entity of its object when the object is converted. A transform left empty in the content is the
// provider's own object's transform, and an obstacle's empty controller reference its own
// object's ObstacleController.

class ObstacleProvider final : public ecs::ComponentProvider<ObstacleProvider, Obstacle> {
 public:
  void OnConverted(Obstacle& added);
  void RemapHandles(const engine::RemapTable& table) override;
};

class PlayerProvider final : public ecs::ComponentProvider<PlayerProvider, Player> {
 public:
  void OnConverted(Player& added);
  void RemapHandles(const engine::RemapTable& table) override;
};

class LevelScrollProvider final : public ecs::ComponentProvider<LevelScrollProvider, LevelScroll> {
 public:
  void OnConverted(LevelScroll& added);
  void RemapHandles(const engine::RemapTable& table) override;
};

class TimingZoneProvider final : public ecs::ComponentProvider<TimingZoneProvider, TimingZone> {
 public:
  void OnConverted(TimingZone& added);
  void RemapHandles(const engine::RemapTable& table) override;
};

}  // namespace lightfoot
