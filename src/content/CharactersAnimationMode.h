#pragma once

#include <cstdint>

#include "engine/EnumRange.h"

namespace lightfoot {

// How the character's moves are driven: by the animation's root motion or between anchors.
enum class CharactersAnimationMode : std::int32_t {
  Root = 0,
  Anchored = 1,
};

}  // namespace lightfoot

template <>
struct engine::EnumRange<lightfoot::CharactersAnimationMode> {
  static constexpr auto First = lightfoot::CharactersAnimationMode::Root;
  static constexpr auto Last = lightfoot::CharactersAnimationMode::Anchored;
};
