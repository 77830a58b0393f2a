#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Transform.h"

namespace lightfoot {

// Flies the code-made pieces of a broken pane or wall apart once its fragments object is shown:
// glass bursts into spinning shards away from the agent, a wall into heavy chunks that tumble
// and land. The pieces are the fragments object's children named "Shard"; it stands at world
// scale 1 (the dressing sees to that), so a piece's motion is in plain world units.
class Shatter : public engine::ComponentOf<Shatter> {
 public:
  enum class Kind { Glass, Wall };

  Kind kind = Kind::Glass;
  float seconds = 2.5f;  // the pieces move this long, then lie still
  float gravity = -9.81f;

  static constexpr const char* PieceName = "Shard";

  void OnStart() override;
  void OnFrame() override;
  bool IsMoving() const { return age_ < seconds && !pieces_.empty(); }

 private:
  struct Piece {
    engine::Handle<engine::Transform> transform;
    glm::vec3 velocity{0.f};
    glm::vec3 axis{0.f, 1.f, 0.f};
    float spin = 0.f;    // degrees per second
    float lowest = 0.f;  // how far the piece reaches below its centre
  };
  std::vector<Piece> pieces_;
  float age_ = 0.f;
  float floor_ = 0.f;  // the floor's height in the fragments object's space
};

}  // namespace lightfoot
