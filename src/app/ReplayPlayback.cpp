/*
 * Feeds a recorded run back into the engine as input. PumpEvents matches the engine's frame to the
 * replay's, and Apply queues that frame's events but sets bot commands aside for TakeCommands. A
 * window, if given, is still pumped and drawn.
 */
#include "app/ReplayPlayback.h"

#include "engine/Engine.h"
#include "engine/render/Screen.h"

namespace lightfoot {

ReplayPlayback::ReplayPlayback(Replay replay, std::unique_ptr<engine::Backend> window,
                               std::function<bool()> gameStarted)
    : replay_(std::move(replay)), window_(std::move(window)), gameStarted_(std::move(gameStarted)) {
  if (replay_.end) {
    lastFrame_ = *replay_.end;
  } else {
    // Without an "end" line, playback runs on past the last recorded input.
    lastFrame_ = (replay_.frames.empty() ? 0 : replay_.frames.back().frame) + FramesAfterACrash;
  }
}

// Leaves the list empty, so each command is handed out once.
std::vector<Replay::Event> ReplayPlayback::TakeCommands() { return std::exchange(commands_, {}); }

bool ReplayPlayback::PumpEvents(engine::Engine& engine) {
  const bool open = window_ ? window_->PumpEvents(engine) : true;
  const std::uint64_t frame = engine.GetTime().frameCount + 1;
  if (!firstFrame_ && gameStarted_()) firstFrame_ = frame;
  if (!firstFrame_) return open;
  // If the game starts at engine frame 40, engine frame 43 plays replay frame 3.
  const std::uint64_t replayFrame = frame - *firstFrame_;
  if (replayFrame > lastFrame_) {
    reachedEnd_ = true;
    return false;
  }
  // Commands nobody took last frame are dropped, not carried over.
  commands_.clear();
  while (next_ < replay_.frames.size() && replay_.frames[next_].frame < replayFrame) ++next_;
  if (next_ < replay_.frames.size() && replay_.frames[next_].frame == replayFrame) {
    Apply(engine, replay_.frames[next_]);
    ++next_;
  }
  return open;
}

void ReplayPlayback::Apply(engine::Engine& engine, const Replay::Frame& frame) {
  if (frame.frameTime) frameTime_ = *frame.frameTime;
  // A 1080x1920 recording in a 540x960 window scales by 0.5, so a press at (540, 400) lands at
  // (270, 200).
  if (frame.screen) {
    if (window_) {
      // The window keeps its own size; the recorded positions are scaled to it.
      scale_ = engine::Screen::Size() / glm::vec2(*frame.screen);
    } else {
      engine::Screen::SetSize(frame.screen->x, frame.screen->y);
    }
  }
  engine::InputState& input = engine.GetInput();
  using Kind = Replay::Event::Kind;
  for (const auto& event : frame.events) {
    switch (event.kind) {
      case Kind::Press:
        input.QueuePress(event.position * scale_);
        break;
      case Kind::Release:
        input.QueueRelease(event.position * scale_);
        break;
      case Kind::Move:
        input.QueueMove(event.position * scale_);
        break;
      case Kind::Pause:
        engine.NotifyPause(event.flag);
        break;
      case Kind::Focus:
        engine.NotifyFocus(event.flag);
        break;
      case Kind::Key:
        input.QueueKey(static_cast<engine::Key>(event.key));
        break;
      case Kind::Command:
        commands_.push_back(event);
        break;
    }
  }
}

float ReplayPlayback::FrameTime(engine::Engine& engine) {
  (void)engine;
  // Holds the last recorded value until a frame brings another.
  return frameTime_;
}

void ReplayPlayback::Draw(engine::Engine& engine) {
  if (window_) window_->Draw(engine);
}

}  // namespace lightfoot
