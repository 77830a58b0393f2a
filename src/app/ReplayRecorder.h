#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <glm/vec2.hpp>

#include "engine/Backend.h"

#include "app/ReplayFile.h"

namespace lightfoot {

// Records a run into a replay while passing the frame loop on to the real backend: after the
// backend has handed over a frame's input, the pointer events, pause and focus changes and the
// screen size go into that frame's line; so do the frame time when it changes and the commands a
// bot performs during the frame (Command). Frames count from the first one after `gameStarted`
// says yes; nothing before it is recorded. A line is also written once a second with no input,
// so the replay of a run that crashed knows how far the run got.
class ReplayRecorder final : public engine::Backend {
 public:
  ReplayRecorder(engine::Backend& inner, ReplayWriter& writer, std::function<bool()> gameStarted)
      : inner_(inner), writer_(writer), gameStarted_(std::move(gameStarted)) {}

  void Command(const std::string& name, const std::string& argument);
  // Writes the end line: the last frame that ran.
  void Finish(engine::Engine& engine);

  bool PumpEvents(engine::Engine& engine) override;
  float FrameTime(engine::Engine& engine) override;
  void Draw(engine::Engine& engine) override;
  const char* Name() const override { return inner_.Name(); }

  static constexpr std::uint64_t HeartbeatFrames = Replay::HeartbeatFrames;

 private:
  engine::Backend& inner_;
  ReplayWriter& writer_;
  std::function<bool()> gameStarted_;
  std::optional<std::uint64_t> firstFrame_;  // the engine's number of replay frame 0
  Replay::Frame pending_;
  std::optional<float> frameTime_;
  std::optional<glm::ivec2> screen_;
  std::uint64_t lastWritten_ = 0;
};

}  // namespace lightfoot
