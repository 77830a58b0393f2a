/*
 * Gathers one frame at a time in `pending_`: PumpEvents starts it afresh, FrameTime and Command
 * add to it, and Draw hands it to the writer if there is something to tell. The calls must come in
 * that order, since what is added after Draw is dropped by the next PumpEvents.
 */
#include "app/ReplayRecorder.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/render/Screen.h"

namespace lightfoot {

bool ReplayRecorder::PumpEvents(engine::Engine& engine) {
  const engine::AppState& app = engine.GetApp();
  // Copied before the inner backend runs: `app` is a reference, so the old values would be gone
  // once that call changes them.
  const bool paused = app.paused;
  const bool focused = app.focused;
  const bool open = inner_.PumpEvents(engine);
  // The count does not include the frame now starting: if it is 100 at the first yes,
  // `firstFrame_` becomes 101 and this frame is recorded as 0.
  const std::uint64_t frame = engine.GetTime().frameCount + 1;
  if (!firstFrame_ && gameStarted_ && gameStarted_()) firstFrame_ = frame;
  if (!firstFrame_) return open;

  pending_ = {};
  pending_.frame = frame - *firstFrame_;
  using Kind = Replay::Event::Kind;
  if (app.paused != paused) pending_.events.push_back({Kind::Pause, {}, app.paused, 0, {}, {}});
  if (app.focused != focused) pending_.events.push_back({Kind::Focus, {}, app.focused, 0, {}, {}});
  for (const auto& event : engine.GetInput().Queued()) {
    Kind kind = Kind::Move;
    if (event.type == engine::InputState::EventType::Press) kind = Kind::Press;
    if (event.type == engine::InputState::EventType::Release) kind = Kind::Release;
    pending_.events.push_back({kind, event.position, false, 0, {}, {}});
  }
  const auto keys = engine.GetInput().QueuedKeys();
  for (int key = 0; key < static_cast<int>(engine::Key::Count); ++key) {
    if (keys.test(static_cast<std::size_t>(key)))
      pending_.events.push_back({Kind::Key, {}, false, key, {}, {}});
  }
  const glm::ivec2 screen{engine::Screen::Width(), engine::Screen::Height()};
  // `screen_` starts empty, so frame 0 carries the size; later frames carry it only after a
  // change.
  if (!screen_ || *screen_ != screen) pending_.screen = screen_ = screen;
  return open;
}

float ReplayRecorder::FrameTime(engine::Engine& engine) {
  const float frameTime = inner_.FrameTime(engine);
  if (firstFrame_ && (!frameTime_ || *frameTime_ != frameTime))
    pending_.frameTime = frameTime_ = frameTime;
  return frameTime;
}

void ReplayRecorder::Command(const std::string& name, const std::string& argument) {
  if (!firstFrame_) {
    engine::Log::Warning("Replay: \"{0}\" came before the game started and is not recorded", name);
    return;
  }
  pending_.events.push_back({Replay::Event::Kind::Command, {}, false, 0, name, argument});
}

void ReplayRecorder::Draw(engine::Engine& engine) {
  inner_.Draw(engine);
  if (!firstFrame_) return;
  // A quiet run last written at frame 120 is written again at 180.
  const bool due = pending_.frame == 0 || pending_.frame >= lastWritten_ + HeartbeatFrames;
  if (!due && !pending_.frameTime && !pending_.screen && pending_.events.empty()) return;
  writer_.Write(pending_);
  lastWritten_ = pending_.frame;
}

void ReplayRecorder::Finish(engine::Engine& engine) {
  const std::uint64_t frames = engine.GetTime().frameCount;
  // With `firstFrame_` 101 and a count of 400 the end is 299. The comparison keeps the unsigned
  // subtraction from wrapping if the run stops before frame 101 is counted; a game that never
  // started ends at 0.
  writer_.End(firstFrame_ && frames >= *firstFrame_ ? frames - *firstFrame_ : 0);
}

}  // namespace lightfoot
