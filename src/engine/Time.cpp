/*
 * Passes every call on to the TimeState of the current Engine, so no clock is kept here.
 */
#include "engine/Time.h"

#include <algorithm>

#include "engine/Engine.h"

namespace engine {

double Time::GameTime() { return Engine::Current().GetTime().time; }
float Time::DeltaTime() { return Engine::Current().GetTime().deltaTime; }
float Time::UnscaledDeltaTime() { return Engine::Current().GetTime().unscaledDeltaTime; }
double Time::RealTime() { return Engine::Current().GetTime().realtimeSinceStartup; }
float Time::TimeScale() { return Engine::Current().GetTime().timeScale; }
void Time::SetTimeScale(float scale) {
  // A NaN scale becomes 0 as well, because std::max returns its first argument when the comparison
  // fails.
  Engine::Current().GetTime().timeScale = std::max(0.f, scale);
}
float Time::FixedDeltaTime() { return Engine::Current().GetTime().fixedDeltaTime; }
std::uint64_t Time::FrameCount() { return Engine::Current().GetTime().frameCount; }
bool Time::IsHeld() { return Engine::Current().GetTime().held; }
// Records only the wish, so IsHeld keeps its answer for the rest of this frame.
void Time::SetHeld(bool held) { Engine::Current().GetTime().holdWanted = held; }
float Time::AppDeltaTime() { return Engine::Current().GetTime().appDeltaTime; }

}  // namespace engine
