#pragma once

#include <cstdint>

#include "engine/EnumRange.h"

namespace lightfoot {

// The phase of the character's current move: at rest, delay and travel to the anchor, hold at the
// anchor, return.
enum class MoveState : std::int32_t {
  None = 0,
  Start = 1,
  Move = 2,
  End = 3,
};

}  // namespace lightfoot

template <>
struct engine::EnumRange<lightfoot::MoveState> {
  static constexpr auto First = lightfoot::MoveState::None;
  static constexpr auto Last = lightfoot::MoveState::End;
};
