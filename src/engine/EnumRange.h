#pragma once

namespace engine {

// The declared values of an enumeration, for readers that reject numbers outside them. An
// enumeration whose values run without gaps from First to Last specialises it next to its
// declaration:
//
//   template <>
//   struct engine::EnumRange<lightfoot::LevelEvent> {
//     static constexpr auto First = lightfoot::LevelEvent::None;
//     static constexpr auto Last = lightfoot::LevelEvent::Gift;
//   };
//
// An enumeration without it accepts any number that fits its underlying type.
template <class E>
struct EnumRange {};

}  // namespace engine
