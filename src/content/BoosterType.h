#pragma once

#include <string_view>

namespace engine {
template <class E>
struct EnumNames;
}  // namespace engine

namespace lightfoot {

// The kind of effect a booster pickup carries.
enum class BoosterType {
  ExtraTime = 0,
  ExtraMoney = 1,
  SpeedUp = 2,
  SlowDown = 3,
  Shield = 4,
  Poison = 5
};

}  // namespace lightfoot

// Files may name the kinds; numbers are read as well.
template <>
struct engine::EnumNames<lightfoot::BoosterType> {
  static constexpr std::string_view Names[] = {"ExtraTime", "ExtraMoney", "SpeedUp",
                                               "SlowDown",  "Shield",     "Poison"};
};
