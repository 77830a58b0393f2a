#pragma once

#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"

namespace engine {
class Collider;
class ParticleEffect;
template <class T>
class FieldTable;
template <class E>
struct EnumNames;
}  // namespace engine

namespace lightfoot {

// A fire jet. Its obstacle switches it in sequence (ObstacleController's flamer sequence): on,
// the flame plays and its volumes are live; off, the flame's particles vanish at once and its
// volumes go dead, so a flame that is out cannot be touched.
class Flamer : public engine::ComponentOf<Flamer> {
 public:
  // The settings a template file gives.
  static void DescribeFields(engine::FieldTable<Flamer>& table);
  enum class Mode { Apears = 0, Disapears = 1, Active = 2 };

  Mode mode = Mode::Active;
  engine::Handle<engine::ParticleEffect> fire;
  std::vector<engine::Handle<engine::Collider>> triggers;  // box volumes live while it burns

  void Enable(bool enable);
};

}  // namespace lightfoot

// Files may name the modes; numbers are read as well.
template <>
struct engine::EnumNames<lightfoot::Flamer::Mode> {
  static constexpr std::string_view Names[] = {"Apears", "Disapears", "Active"};
};
