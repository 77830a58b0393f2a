#pragma once

#include <cstdint>

namespace engine {

// The engine's clocks, advanced once per frame by the engine. Read them through Time::... below.
struct TimeState {
  double time = 0;              // game clock in seconds: sums the scaled frame times
  float deltaTime = 0;          // scaled time of this frame (the fixed step inside physics calls)
  float unscaledDeltaTime = 0;  // real time of this frame
  double realtimeSinceStartup = 0;  // real seconds since the engine started
  float timeScale = 1;              // 0 stops game time; real time keeps running
  float fixedDeltaTime = 0.02f;     // the physics step, in game time
  std::uint64_t frameCount = 0;     // frames begun so far; the first frame is 1
  bool inPhysicsStep = false;
  float frameDeltaTime = 0;  // scaled frame time, kept while deltaTime shows the fixed step
  double physicsAccumulator = 0;
};

// Static access to the clocks of the running engine.
class Time {
 public:
  static double GameTime();
  static float DeltaTime();
  static float UnscaledDeltaTime();
  static double RealTime();
  static float TimeScale();
  static void SetTimeScale(float scale);  // negative values become 0
  static float FixedDeltaTime();
  static std::uint64_t FrameCount();
};

}  // namespace engine
