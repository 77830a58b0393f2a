#pragma once

#include <cstdint>
#include <string_view>

namespace lightfoot {

// The game's state machine. The names are also the texts written to the crash reporter.
enum class GameState : std::int32_t {
  None = 0,
  Start = 1,
  Play = 2,
  Pause = 3,
  LevelComplete = 4,
  LevelFailed = 5,
};

constexpr std::string_view GameStateName(GameState state) {
  switch (state) {
    case GameState::None:
      return "None";
    case GameState::Start:
      return "Start";
    case GameState::Play:
      return "Play";
    case GameState::Pause:
      return "Pause";
    case GameState::LevelComplete:
      return "LevelComplete";
    case GameState::LevelFailed:
      return "LevelFailed";
  }
  return "None";
}

}  // namespace lightfoot
