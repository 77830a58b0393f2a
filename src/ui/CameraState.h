#pragma once

#include <string_view>

namespace lightfoot {

// Which camera is live: the main camera, or the death camera with one of its moves.
enum class CameraState { Main = 0, LaserDeath = 1, CameraDeath = 2, PoisonDeath = 3, None = 4 };

constexpr std::string_view CameraStateName(CameraState state) {
  switch (state) {
    case CameraState::Main:
      return "Main";
    case CameraState::LaserDeath:
      return "LaserDeath";
    case CameraState::CameraDeath:
      return "CameraDeath";
    case CameraState::PoisonDeath:
      return "PoisonDeath";
    case CameraState::None:
      return "None";
  }
  return "None";
}

}  // namespace lightfoot
