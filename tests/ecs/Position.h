#pragma once

namespace ecstest {

// The plain component the ECS suites store and filter on.
struct Position {
  int x = 0;
  int y = 0;
};

}  // namespace ecstest
