#pragma once

#include <cstdint>

#include "engine/EnumRange.h"

namespace lightfoot {

// Which parts of the timing zone an obstacle shows.
enum class TimingZoneHint : std::int32_t {
  None = 0,
  Green = 1,
  Red = 2,
  Both = 3,
};

}  // namespace lightfoot

template <>
struct engine::EnumRange<lightfoot::TimingZoneHint> {
  static constexpr auto First = lightfoot::TimingZoneHint::None;
  static constexpr auto Last = lightfoot::TimingZoneHint::Both;
};
