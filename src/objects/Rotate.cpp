/*
 * Turns the object by a steady amount of yaw per second, working from a stored copy of its angles.
 */
#include "objects/Rotate.h"

#include <cmath>

#include "engine/Time.h"
#include "engine/Transform.h"

namespace lightfoot {

void Rotate::OnStart() { angle = GetTransform().EulerAngles(); }

void Rotate::OnFrame() {
  // Scaling by the frame time keeps the speed independent of frame rate: a 0.02 s frame adds 2
  // degrees. The remainder keeps the angle below a full turn, so 359 + 2 becomes 1.
  angle.y = std::fmod(angle.y + DegreesPerSecond * engine::Time::DeltaTime(), 360.f);
  GetTransform().SetEulerAngles(angle);
}

}  // namespace lightfoot
