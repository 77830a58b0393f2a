/*
 * Feeds scripted input and application events to the engine by frame number. The scheduling
 * methods only file entries in one multimap; PumpEvents later delivers and removes those of the
 * coming frame. An entry must be filed before its frame is pumped, or its number has already gone
 * by.
 */
#include "engine/headless/HeadlessBackend.h"

#include "engine/Engine.h"

namespace engine {

void HeadlessBackend::PressAt(std::uint64_t frame, glm::vec2 position) {
  script_.insert({frame, {Kind::Press, position}});
}
void HeadlessBackend::ReleaseAt(std::uint64_t frame, glm::vec2 position) {
  script_.insert({frame, {Kind::Release, position}});
}
void HeadlessBackend::MoveAt(std::uint64_t frame, glm::vec2 position) {
  script_.insert({frame, {Kind::Move, position}});
}
void HeadlessBackend::PauseAt(std::uint64_t frame, bool paused) {
  script_.insert({frame, {Kind::Pause, {}, paused}});
}
void HeadlessBackend::FocusAt(std::uint64_t frame, bool focused) {
  script_.insert({frame, {Kind::Focus, {}, focused}});
}
void HeadlessBackend::QuitAt(std::uint64_t frame) { script_.insert({frame, {Kind::Quit}}); }
void HeadlessBackend::KeyAt(std::uint64_t frame, Key key) {
  script_.insert({frame, {Kind::Key, {}, false, key}});
}

bool HeadlessBackend::PumpEvents(Engine& engine) {
  // The frame about to run gets the number frameCount + 1.
  const std::uint64_t frame = engine.GetTime().frameCount + 1;
  // Equal keys keep insertion order: with frameCount at 4, a press filed before a release for
  // frame 5 is queued first.
  auto [begin, end] = script_.equal_range(frame);
  bool keepRunning = true;
  for (auto it = begin; it != end; ++it) {
    const Scripted& event = it->second;
    switch (event.kind) {
      case Kind::Press:
        engine.GetInput().QueuePress(event.position);
        break;
      case Kind::Release:
        engine.GetInput().QueueRelease(event.position);
        break;
      case Kind::Move:
        engine.GetInput().QueueMove(event.position);
        break;
      case Kind::Pause:
        engine.NotifyPause(event.flag);
        break;
      case Kind::Focus:
        engine.NotifyFocus(event.flag);
        break;
      case Kind::Quit:
        // The loop goes on, so events filed after the quit for this frame are still delivered.
        keepRunning = false;
        break;
      case Kind::Key:
        engine.GetInput().QueueKey(event.key);
        break;
    }
  }
  // Erasing makes each entry play once, even if frameCount has not moved by the next call.
  script_.erase(begin, end);
  return keepRunning;
}

}  // namespace engine
