#pragma once

#include "engine/StoredSettings.h"

namespace lightfoot {

// The player's switch for the camera shake of a near miss: the stored setting "screen_shake",
// 1 (on, the default) or 0.
struct ScreenShake {
  static constexpr const char* Key = "screen_shake";
  static bool IsOn() { return engine::CurrentSettings().GetInt(Key, 1) != 0; }
};

}  // namespace lightfoot
