// Replays: any text either reads as a replay within its bounds (lines no further apart than a
// recording writes them, an end no later than its last line allows) that writes back and reads
// again the same, or is refused with a message.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/AtomicFile.h"

#include "ScratchFolder.h"
#include "app/ReplayFile.h"

namespace {

// The replay as the game writes it.
std::string Written(const lightfoot::Replay& replay) {
  const std::string path = fuzzsupport::ScratchFolder() + "/replay.jsonl";
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
  lightfoot::ReplayWriter writer;
  std::string error;
  if (!writer.Open(path, replay, error)) std::abort();
  for (const auto& frame : replay.frames) writer.Write(frame);
  if (replay.end) {
    writer.End(*replay.end);
  } else {
    writer.Close();
  }
  std::string text;
  if (!engine::ReadWholeFile(path, &text)) std::abort();
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto replay = lightfoot::Replay::Parse(text, "fuzz", error);
  if (!replay) {
    if (error.empty()) std::abort();  // a refusal says why
    return 0;
  }
  std::uint64_t last = 0;
  for (const auto& frame : replay->frames) {
    if (frame.frame > last + lightfoot::Replay::HeartbeatFrames) std::abort();
    last = frame.frame;
  }
  if (replay->end && *replay->end > last + lightfoot::Replay::HeartbeatFrames) std::abort();
  const std::string written = Written(*replay);
  const auto again = lightfoot::Replay::Parse(written, "fuzz", error);
  if (!again || Written(*again) != written) std::abort();  // what the game writes reads back
  return 0;
}
