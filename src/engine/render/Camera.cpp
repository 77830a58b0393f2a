#include "engine/render/Camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/Engine.h"

namespace engine {

glm::mat4 Camera::ViewMatrix() const {
  const Transform& transform = GetTransform();
  const glm::vec3 eye = transform.Position();
  // The game's world is left-handed (+x right, +y up, +z ahead), so are the view and projection.
  return glm::lookAtLH(eye, eye + transform.Forward(), transform.Up());
}

glm::mat4 Camera::ProjectionMatrix(float aspect, float narrowest) const {
  float fov = glm::radians(fieldOfView);
  if (aspect > 0.f && aspect < narrowest)
    fov = 2.f * std::atan(std::tan(fov * 0.5f) * narrowest / aspect);
  return glm::perspectiveLH_NO(fov, aspect, nearClip, farClip);
}

Camera* Camera::Main() {
  if (!Engine::HasCurrent()) return nullptr;
  Camera* best = nullptr;
  for (Camera* camera : Engine::Current().GetScene().FindAll<Camera>()) {
    if (!camera->IsLive() || camera->targetTexture) continue;
    if (!best || camera->depth < best->depth) best = camera;
  }
  return best;
}

}  // namespace engine
