#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "content/Configuration.h"

namespace testsupport {

// Test content, built a record per line over a test's own configuration. A record gets what the
// call names and keeps its defaults otherwise; a test sets anything else on the record returned.
// The references point into the configuration's lists and stay valid until the next record is
// added to the same list.

// A location of `levels` levels, each with `obstacles` default obstacle records (an obstacle
// record with no template: a level's length in obstacles is all most tests need).
inline lightfoot::Configuration::Location& AddLocation(lightfoot::Configuration& config,
                                                       std::string id, int levels = 0,
                                                       int obstacles = 0) {
  lightfoot::Configuration::Location& location = config.locations.emplace_back();
  location.id = std::move(id);
  location.levels.resize(static_cast<std::size_t>(levels));
  for (auto& level : location.levels) level.obstacles.resize(static_cast<std::size_t>(obstacles));
  return location;
}

// A skin; by default a usual one of the Default availability that costs nothing.
inline lightfoot::Configuration::Skin& AddSkin(
    lightfoot::Configuration& config, std::string id,
    lightfoot::Configuration::Skin::Rarity rarity = lightfoot::Configuration::Skin::Rarity::Usual,
    std::vector<lightfoot::Configuration::Skin::Availability> availability =
        {lightfoot::Configuration::Skin::Availability::Default},
    int cost = 0) {
  lightfoot::Configuration::Skin& skin = config.skins.emplace_back();
  skin.id = std::move(id);
  skin.rarity = rarity;
  skin.cost = cost;
  skin.SetAvailabilityList(std::move(availability));
  return skin;
}

inline void AddSkins(lightfoot::Configuration& config, std::initializer_list<const char*> ids) {
  for (const char* id : ids) AddSkin(config, id);
}

// One money case per amount, in order.
inline void AddMoneyCases(lightfoot::Configuration& config, std::initializer_list<int> amounts) {
  for (int money : amounts) config.bonusCases.emplace_back().money = money;
}

// Content of locations given as id and level count (levels without obstacle records), and skins
// (one, "agent", unless named).
inline lightfoot::Configuration Content(
    std::initializer_list<std::pair<const char*, int>> locations,
    std::initializer_list<const char*> skins = {"agent"}) {
  lightfoot::Configuration config;
  for (const auto& [id, levels] : locations) AddLocation(config, id, levels);
  AddSkins(config, skins);
  return config;
}

// A location for screen tests: three levels of four obstacles each, the clue word "KEY".
inline lightfoot::Configuration::Location SmallLocation(std::string id) {
  lightfoot::Configuration config;
  AddLocation(config, std::move(id), 3, 4).clue = "KEY";
  return std::move(config.locations.front());
}

}  // namespace testsupport
