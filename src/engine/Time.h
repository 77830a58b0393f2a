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
  // A held game does not run: in a held frame the game clock, the real-time clock of routines
  // and the frame times stay still (deltaTime and unscaledDeltaTime read 0), no physics step and
  // no routine or delayed call runs, and the time scale keeps its value for when the hold ends.
  // A frame is held or not as a whole: a change asked for (holdWanted) applies from the next one.
  bool held = false;
  bool holdWanted = false;
  float appDeltaTime = 0;  // real time of this frame, also while held (for the pause overlay)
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
  // Holds or releases the whole game's time from the next frame on (see TimeState::held);
  // IsHeld tells whether this frame is held.
  static bool IsHeld();
  static void SetHeld(bool held);
  static float AppDeltaTime();
};

}  // namespace engine
