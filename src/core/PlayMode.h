#pragma once

#include <string_view>

namespace lightfoot {

// What the level in play is: a level of the campaign, a completed level played again for stars,
// a run of the endless mode or the day's challenge. Only the campaign moves the player on,
// places clue letters and keys, and checks the letters at the elevator.
enum class PlayMode {
  Campaign,
  Replay,
  Endless,
  Daily,
};

constexpr std::string_view PlayModeName(PlayMode mode) {
  switch (mode) {
    case PlayMode::Campaign:
      return "campaign";
    case PlayMode::Replay:
      return "replay";
    case PlayMode::Endless:
      return "endless";
    case PlayMode::Daily:
      return "daily";
  }
  return "campaign";
}

}  // namespace lightfoot
