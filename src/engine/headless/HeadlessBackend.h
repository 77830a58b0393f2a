#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/Backend.h"
#include "engine/Input.h"

namespace engine {

// The backend with no window: every frame covers the same fixed time, pointer events come from a
// script keyed by frame number, and nothing is drawn. Tests, the level checker and the benchmarks
// run on it; with a seed and a script, a run is the same every time.
class HeadlessBackend final : public Backend {
 public:
  explicit HeadlessBackend(float frameTime = 1.f / 60.f) : frameTime_(frameTime) {}

  // Events for the frame with this number (the engine's frameCount during it; the first is 1).
  void PressAt(std::uint64_t frame, glm::vec2 position);
  void ReleaseAt(std::uint64_t frame, glm::vec2 position);
  void MoveAt(std::uint64_t frame, glm::vec2 position);
  void PauseAt(std::uint64_t frame, bool paused);
  void FocusAt(std::uint64_t frame, bool focused);
  void QuitAt(std::uint64_t frame);
  // A key going down in that frame, as the desktop backend queues a key or pad button.
  void KeyAt(std::uint64_t frame, Key key);

  void SetFrameTime(float seconds) { frameTime_ = seconds; }
  float GetFrameTime() const { return frameTime_; }
  glm::vec2 ScreenSize() const { return screenSize_; }
  void SetScreenSize(glm::vec2 size) { screenSize_ = size; }

  bool PumpEvents(Engine& engine) override;
  float FrameTime(Engine& engine) override {
    (void)engine;
    return frameTime_;
  }
  void Draw(Engine& engine) override { (void)engine; }
  const char* Name() const override { return "headless"; }

 private:
  enum class Kind { Press, Release, Move, Pause, Focus, Quit, Key };
  struct Scripted {
    Kind kind;
    glm::vec2 position{0.f};
    bool flag = false;
    engine::Key key = engine::Key::Count;
  };
  std::multimap<std::uint64_t, Scripted> script_;
  float frameTime_;
  glm::vec2 screenSize_{1080.f, 1920.f};
};

}  // namespace engine
