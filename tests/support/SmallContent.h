#pragma once

#include <string>

#include "content/Configuration.h"

namespace testsupport {

// A location for screen tests: three levels of four obstacles each, the clue word "KEY".
inline lightfoot::Configuration::Location SmallLocation(std::string id) {
  lightfoot::Configuration::Location location;
  location.id = std::move(id);
  location.clue = "KEY";
  location.levels.resize(3);
  for (auto& level : location.levels) level.obstacles.resize(4);
  return location;
}

}  // namespace testsupport
