/*
 * Throws the mesh-bearing objects of a tree apart as simple ballistic bodies and can put them
 * back. Explode records a rest pose and a starting motion for each piece, OnPhysicsStep feeds the
 * step time to Simulate, which moves the transforms, and Restore writes the rest poses back. The
 * piece list outlives the motion: it stays filled after the lifetime runs out, so Restore still
 * works then.
 */
#include "engine/animation/DestructionBomb.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/Fields.h"
#include "engine/Remap.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

float DestructionBomb::Random01() {
  // Zero is a fixed point of the shifts below, so the state must start non-zero, even with a seed
  // of 0. Later blasts continue the sequence, so they scatter differently from the first.
  if (state_ == 0) state_ = seed ? seed : 1u;
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  // The top 24 bits fit a float exactly, which keeps the result in [0, 1).
  return float(state_ >> 8) / float(1u << 24);
}

void DestructionBomb::Explode() {
  // Pieces from an earlier blast go home first; otherwise their scattered poses would be recorded
  // as the rest poses.
  if (!pieces_.empty()) Restore();
  Transform* root = target ? target.Get() : &GetTransform();
  pieces_.clear();
  const glm::vec3 centre = GetTransform().TransformPoint(offset);
  root->GetObject().VisitTree(true, [&](const SceneObject& object) {
    if (&object.GetTransform() == root || !object.GetComponent<MeshRenderer>()) return true;
    Transform& transform = object.GetTransform();
    Piece piece;
    piece.transform = &transform;
    piece.restPosition = transform.localPosition;
    piece.restRotation = transform.localRotation;
    glm::vec3 away = transform.Position() - centre;
    float distance = glm::length(away);
    // A piece outside the radius keeps zero velocity and spin but is still recorded, so it drops
    // under gravity and Restore covers it.
    if (distance < radius) {
      glm::vec3 heading =
          distance > 1e-4f ? away / distance
                           : glm::normalize(glm::vec3(Random01() - 0.5f, 1.f, Random01() - 0.5f));
      // With strength 6 and radius 4, a piece at distance 1 gets a falloff of 0.75 and so an
      // outward speed of 4.5, before the lift is added.
      float falloff = radius > 0.f ? 1.f - distance / radius : 1.f;
      piece.velocity = heading * (strength * falloff) + glm::vec3(0.f, upward, 0.f);
      glm::vec3 axis(Random01() - 0.5f, Random01() - 0.5f, Random01() - 0.5f);
      piece.spinAxis = glm::length(axis) > 1e-4f ? glm::normalize(axis) : glm::vec3(0, 1, 0);
      // Between half and the whole of `spin`: 180 to 360 degrees per second at the default.
      piece.spinSpeed = spin * (0.5f + 0.5f * Random01());
    }
    pieces_.push_back(piece);
    return true;
  });
  exploding_ = true;
  elapsed_ = 0.f;
}

void DestructionBomb::Restore() {
  for (Piece& piece : pieces_) {
    // A piece whose handle no longer resolves is skipped. The poses are local, so the order of
    // parents and children does not matter here.
    if (Transform* transform = piece.transform.Get()) {
      transform->localPosition = piece.restPosition;
      transform->localRotation = piece.restRotation;
    }
  }
  pieces_.clear();
  exploding_ = false;
  elapsed_ = 0.f;
}

void DestructionBomb::Simulate(float deltaSeconds) {
  if (!exploding_ || deltaSeconds <= 0.f) return;
  for (Piece& piece : pieces_) {
    Transform* transform = piece.transform.Get();
    if (!transform) continue;
    // Velocity is updated before position, so the new speed already counts in this step.
    piece.velocity += gravity * deltaSeconds;
    glm::vec3 position = transform->Position() + piece.velocity * deltaSeconds;
    if (useFloor && position.y < floorHeight) {
      position.y = floorHeight;
      // Only a falling piece is reflected, so one already rising is not turned back down. Landing
      // at -5 with a bounce of 0.3 gives +1.5.
      if (piece.velocity.y < 0.f) piece.velocity.y = -piece.velocity.y * bounce;
      // Ground friction: landed pieces slide to a stop.
      piece.velocity.x *= 0.8f;
      // The factor applies per step spent below the floor, not per second: ten such steps leave
      // about 0.11 of the sliding speed.
      piece.velocity.z *= 0.8f;
      piece.spinSpeed *= 0.8f;
    }
    transform->SetPosition(position);
    if (piece.spinSpeed != 0.f) {
      glm::quat turn = glm::angleAxis(glm::radians(piece.spinSpeed * deltaSeconds), piece.spinAxis);
      transform->SetRotation(turn * transform->Rotation());
    }
  }
  elapsed_ += deltaSeconds;
  if (elapsed_ >= lifetime) exploding_ = false;  // pieces stay where they came to rest
}

void DestructionBomb::OnPhysicsStep() { Simulate(Time::DeltaTime()); }

void DestructionBomb::RemapHandles(const RemapTable& table) {
  // The pieces are made at run time; the table's fields are remapped by the copy itself.
  for (Piece& piece : pieces_) table.Remap(piece.transform);
}

void DestructionBomb::DescribeFields(FieldTable<DestructionBomb>& table) {
  table.Add("target", &DestructionBomb::target);
  table.Add("offset", &DestructionBomb::offset);
  table.Add("strength", &DestructionBomb::strength);
  table.Add("radius", &DestructionBomb::radius);
  table.Add("upward", &DestructionBomb::upward);
  table.Add("spin", &DestructionBomb::spin);
  table.Add("gravity", &DestructionBomb::gravity);
  table.Add("useFloor", &DestructionBomb::useFloor);
  table.Add("floorHeight", &DestructionBomb::floorHeight);
  table.Add("bounce", &DestructionBomb::bounce);
  table.Add("lifetime", &DestructionBomb::lifetime);
  table.Add("seed", &DestructionBomb::seed);
}

}  // namespace engine
