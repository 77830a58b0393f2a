#include "services/RemoteConfigDefaults.h"

#include <cstdint>

namespace lightfoot {

std::vector<RemoteConfigService::Default> RemoteConfigDefaults::Game() {
  return {
      // The pause between interstitials; the longest switched-on pause wins.
      {"Timeout_10sec", true},
      {"Timeout_30sec", false},
      {"Timeout_45sec", false},
      {"Timeout_60sec", false},
      // Registered, not read by the game.
      {"tutorial_5lasers", true},
      {"tutorial_8lasers", false},
      {"Tutorial_v1_update", false},  // the extended tutorial of the second location
      {"no_internet", false},         // the game requires an internet connection
      {"slowmo", true},
      {"no_prior_jumps", true},  // jumps before the swipe range are not allowed
      // The chance of a correcting swipe help, a percentage.
      {"swipe_helper", std::int64_t{0}, 0.0, 100.0},
  };
}

}  // namespace lightfoot
