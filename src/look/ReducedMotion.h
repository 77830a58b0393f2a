#pragma once

#include "engine/StoredSettings.h"

namespace lightfoot {

// The player's switch for motion the game adds for effect: the stored setting "reduced_motion",
// 0 (off, the default) or 1. With it on there is no camera shake, no hit-stop, no squash and
// stretch and no flying coins; flashes stay, dimmed.
struct ReducedMotion {
  static constexpr const char* Key = "reduced_motion";
  static bool IsOn() { return engine::CurrentSettings().GetInt(Key, 0) != 0; }
};

}  // namespace lightfoot
