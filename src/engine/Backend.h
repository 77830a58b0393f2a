#pragma once

namespace engine {

class Engine;

// What the engine needs from a platform. A backend runs on the main thread and is driven by
// Engine::Run, once per frame, in this order:
//   1. PumpEvents: hand input and app events to the engine (InputState queues, NotifyPause,
//      NotifyFocus); return false when the user asked to quit.
//   2. FrameTime: the real time the coming frame covers, in seconds (fixed in headless runs).
//   3. the engine runs the frame;
//   4. Draw: present the scene (nothing in headless runs), honouring the target frame rate.
class Backend {
 public:
  virtual ~Backend() = default;
  virtual bool PumpEvents(Engine& engine) = 0;
  virtual float FrameTime(Engine& engine) = 0;
  virtual void Draw(Engine& engine) = 0;
  virtual const char* Name() const = 0;
};

}  // namespace engine
