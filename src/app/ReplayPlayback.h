#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/Backend.h"

#include "app/ReplayFile.h"

namespace lightfoot {

// Plays a replay back as the backend of the run: each frame gets the recorded pointer events,
// pause and focus changes, screen size and frame time, and the recorded bot commands wait in
// TakeCommands for the command runner to perform them during the frame. Frames count from the
// first one after `gameStarted` says yes, as they did when the run was recorded; the frames
// before it run at 1/60 s. The run stops after the recorded end, or, for a run that crashed,
// a few seconds after its last recorded frame.
//
// With a window (one made with playerInput off) the run is also drawn; the pointer positions
// are then scaled from the recorded screen to the window.
class ReplayPlayback final : public engine::Backend {
 public:
  ReplayPlayback(Replay replay, std::unique_ptr<engine::Backend> window,
                 std::function<bool()> gameStarted);

  // The commands of the frame that is running, in recorded order; taken once.
  std::vector<Replay::Event> TakeCommands();
  // The frames the replay plays after the game started.
  std::uint64_t LastFrame() const { return lastFrame_; }
  bool ReachedEnd() const { return reachedEnd_; }

  bool PumpEvents(engine::Engine& engine) override;
  float FrameTime(engine::Engine& engine) override;
  void Draw(engine::Engine& engine) override;
  const char* Name() const override { return window_ ? "replay in a window" : "replay"; }

  static constexpr std::uint64_t FramesAfterACrash = 180;

 private:
  void Apply(engine::Engine& engine, const Replay::Frame& frame);

  Replay replay_;
  std::unique_ptr<engine::Backend> window_;
  std::function<bool()> gameStarted_;
  std::optional<std::uint64_t> firstFrame_;
  std::size_t next_ = 0;
  float frameTime_ = 1.f / 60.f;
  glm::vec2 scale_{1.f};
  std::vector<Replay::Event> commands_;
  std::uint64_t lastFrame_ = 0;
  bool reachedEnd_ = false;
};

}  // namespace lightfoot
