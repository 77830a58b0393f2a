#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Subscription.h"

namespace lightfoot {

// Short vibrations where the device has them (a phone's browser) and the player wants them (the
// stored setting "vibration", 1 or 0, on by default where the device can vibrate): a strong one
// on a death, a tick on a praised swipe, and a double one when coins come in.
class Haptics final : public engine::ComponentOf<Haptics> {
 public:
  static constexpr const char* VibrationKey = "vibration";
  // Milliseconds on, off, on, ...
  static inline const std::vector<int> DeathPattern{90, 60, 160};
  static inline const std::vector<int> PraisePattern{18};
  static inline const std::vector<int> RewardPattern{30, 50, 30};

  // Whether the device vibrates for the game: it can, and the setting is not off.
  static bool IsOn();

  void OnStart() override;

 private:
  static void Buzz(const std::vector<int>& pattern);

  engine::Subscription death_, praise_, reward_;
};

}  // namespace lightfoot
