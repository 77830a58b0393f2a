#pragma once

#include <vector>

#include "services/RemoteConfigService.h"

namespace lightfoot {

// The game's remote-configuration keys with their built-in values, registered before the first
// fetch. "data/remote_config.json" serves the same values as the local source.
struct RemoteConfigDefaults {
  static std::vector<RemoteConfigService::Default> Game();
};

}  // namespace lightfoot
