#include "look/Shatter.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/SceneObject.h"
#include "engine/Time.h"

namespace lightfoot {

namespace {

// A fixed spread per piece, so every break of a template looks the same (and copies agree).
float Spread(size_t piece, int salt) {
  const float x =
      std::sin(static_cast<float>(piece) * 12.9898f + static_cast<float>(salt) * 78.233f);
  const float scaled = x * 43758.5453f;
  return scaled - std::floor(scaled);
}

}  // namespace

void Shatter::OnStart() {
  pieces_.clear();
  age_ = 0.f;
  floor_ = -GetTransform().Position().y;
  const bool glass = kind == Kind::Glass;
  // The agent bursts through near the floor in the middle: pieces fly away from there.
  const glm::vec3 impact{0.f, 1.f - GetTransform().Position().y, -0.5f};
  size_t index = 0;
  for (engine::Transform* child : GetTransform().Children()) {
    if (child->GetObject().name != PieceName) continue;
    Piece piece;
    piece.transform = child;
    const glm::vec3 from = child->localPosition - impact;
    const float near = 1.f / (1.f + 0.25f * glm::length(from));
    const glm::vec3 away =
        glm::length(from) > 1e-3f ? glm::normalize(from) : glm::vec3{0.f, 0.f, 1.f};
    const float forward = glass ? 3.f + 3.f * Spread(index, 1) : 1.5f + 2.f * Spread(index, 1);
    const float out = glass ? 2.5f : 1.6f;
    piece.velocity = {away.x * out * near + (Spread(index, 2) - 0.5f),
                      away.y * out * near + (glass ? 1.5f : 0.8f) * Spread(index, 3),
                      forward * (0.4f + near)};
    piece.axis = glm::normalize(
        glm::vec3{Spread(index, 4) - 0.5f, Spread(index, 5) - 0.5f, Spread(index, 6) - 0.5f} +
        glm::vec3{0.f, 0.f, 0.01f});
    piece.spin = (glass ? 360.f + 540.f * Spread(index, 7) : 120.f + 240.f * Spread(index, 7)) *
                 (Spread(index, 8) < 0.5f ? -1.f : 1.f);
    // Shards lie flat; a chunk comes to rest on its broad side.
    const glm::vec3 scale = child->localScale;
    piece.lowest = glass ? 0.02f : 0.5f * std::min({scale.x, scale.y, scale.z});
    pieces_.push_back(piece);
    ++index;
  }
}

void Shatter::OnFrame() {
  if (!IsMoving()) return;
  const float dt = engine::Time::DeltaTime();
  if (dt <= 0.f) return;
  age_ += dt;
  for (Piece& piece : pieces_) {
    engine::Transform* transform = piece.transform.Get();
    if (!transform) continue;
    piece.velocity.y += gravity * dt;
    glm::vec3 position = transform->localPosition + piece.velocity * dt;
    const float ground = floor_ + piece.lowest;
    if (position.y < ground) {
      // Lands: bounces a little, slides to a stop and spins down.
      position.y = ground;
      piece.velocity.y = std::abs(piece.velocity.y) < 1.f ? 0.f : -piece.velocity.y * 0.25f;
      piece.velocity.x *= 0.6f;
      piece.velocity.z *= 0.6f;
      piece.spin *= 0.5f;
    }
    transform->localPosition = position;
    transform->localRotation =
        glm::angleAxis(glm::radians(piece.spin * dt), piece.axis) * transform->localRotation;
  }
}

}  // namespace lightfoot
