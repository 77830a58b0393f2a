#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Handle.h"

namespace engine {
struct MeshData;
class MeshRenderer;
class Transform;
}  // namespace engine

namespace lightfoot {

// What tells the height of a thing over the corridor's floor at a glance: a soft dark disc on
// the floor right under it that shrinks and fades as it rises (the agent, the pickups), and,
// for a laser beam, a red glow on the floor under the beam, fainter the higher the beam runs.
// Both lie on the floor (y = `floorY`) whatever their owner's pose, and are made the first
// time they start, so template copies carry them.
class BlobShadow : public engine::ComponentOf<BlobShadow> {
 public:
  static constexpr const char* ObjectName = "BlobShadow";
  float radius = 0.42f;     // on the floor, when the target stands on it
  float alpha = 0.5f;       // darkness then
  float fadeHeight = 4.5f;  // height over the floor at which the shadow is gone
  float floorY = 0.f;
  std::string targetPath;  // the child whose height counts (empty: this object)
  // Or a transform elsewhere that the shadow follows from an object of its own: the agent's
  // root must keep its children as the game has them (its second child is the skin model).
  engine::Handle<engine::Transform> follow;

  void OnStart() override;
  void OnEndOfFrame() override;

 private:
  engine::Handle<engine::Transform> target_;
  engine::Handle<engine::MeshRenderer> disc_;
};

// On an obstacle's root: one glow per laser beam (a child with a LaserGlow) of the obstacle,
// shown while its beam is drawn.
class BeamFloorGlow : public engine::ComponentOf<BeamFloorGlow> {
 public:
  static constexpr const char* ObjectName = "FloorGlow";
  float width = 0.45f;  // across the beam
  float alpha = 0.4f;   // for a beam at the floor
  float fadeHeight = 3.f;
  float floorY = 0.f;

  void OnStart() override;
  void OnEndOfFrame() override;
  int GlowCount() const { return static_cast<int>(glows_.size()); }

 private:
  // A beam's renderer and the glow under it.
  std::vector<std::pair<engine::Handle<engine::MeshRenderer>, engine::Handle<engine::MeshRenderer>>>
      glows_;
};

// A flat disc on the floor plane (y = 0, facing up), 1 across, with few triangles.
std::shared_ptr<const engine::MeshData> FloorDisc();

}  // namespace lightfoot
