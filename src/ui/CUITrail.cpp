/*
 * Keeps the trail as a list of world points, oldest first, and hands a copy of it to a line
 * renderer made for the current press. OnFrame does its work in a fixed order: start or extend the
 * list, eat from the old end, then draw, blank or discard the line. Discard resets the list and
 * the line together, so points of one press never join those of the next.
 */
#include "ui/CUITrail.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/Screen.h"

namespace lightfoot {

glm::vec3 CUITrail::PointerInWorld(const engine::Camera& camera) const {
  // The pointer as a fraction of the screen, on the plane `distanceFromCamera` ahead.
  const glm::vec2 size = engine::Screen::Size();
  const glm::vec2 at = engine::Input::PointerPosition() / size;
  // The visible height at that distance: 60 degrees at distance 1 gives 2 * tan(30°), about 1.15
  // units.
  const float height = 2.f * distanceFromCamera * std::tan(glm::radians(camera.fieldOfView) / 2.f);
  const float width = height * size.x / size.y;
  const engine::Transform& view = camera.GetTransform();
  return view.Position() + view.Forward() * distanceFromCamera +
         view.Right() * ((at.x - 0.5f) * width) + view.Up() * ((at.y - 0.5f) * height);
}

void CUITrail::Discard() {
  if (engine::LineRenderer* line = line_.Get()) GetObject().GetScene()->Destroy(&line->GetObject());
  line_ = {};
  points_.clear();
}

void CUITrail::Eat(float distance) {
  // Whole segments first, then the oldest point moves along its segment.
  while (points_.size() >= 2 && distance > 0.f) {
    const float segment = glm::length(points_[1] - points_[0]);
    // Also drops points of zero length apart, so the division below never has a zero segment.
    if (segment <= distance) {
      distance -= segment;
      points_.erase(points_.begin());
    } else {
      // With 0.25 left to eat on a segment of length 1, the point moves a quarter of the way.
      points_[0] += (points_[1] - points_[0]) * (distance / segment);
      distance = 0.f;
    }
  }
}

void CUITrail::OnFrame() {
  engine::Camera* camera = Cam.Get();
  if (engine::Input::GetPointerDown() && engine::Time::TimeScale() > 0.f) {
    Discard();
    if (engine::SceneObject* prefab = trailPrefab.Get()) {
      engine::SceneObject* copy =
          GetObject().GetScene()->Instantiate(*prefab, &GetTransform(), false);
      copy->SetActive(true);
      line_ = copy->GetComponent<engine::LineRenderer>();
    }
    if (camera) points_.push_back(PointerInWorld(*camera));
  } else if (engine::Input::GetPointer() && camera && line_) {
    points_.push_back(PointerInWorld(*camera));
  }
  Eat(clearSpeed * engine::Time::DeltaTime());
  engine::LineRenderer* line = line_.Get();
  if (points_.size() >= 2 && line) {
    line->positions = points_;
  } else if (line && !engine::Input::GetPointer()) {
    Discard();  // eaten up after the release; a fresh press keeps its first point
  } else if (line) {
    // Still held but down to one point: the old positions must go, or the last segment would stay
    // drawn.
    line->positions.clear();
  }
}

void CUITrail::OnDisable() { Discard(); }

}  // namespace lightfoot
