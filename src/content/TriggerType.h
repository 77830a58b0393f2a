#pragma once

#include <string_view>

namespace engine {
template <class E>
struct EnumNames;
}  // namespace engine

namespace lightfoot {

// The kind of a hazard contact and of a death (a hazard's contact sensor carries it).
enum class TriggerType {
  Laser = 0,
  Flamer = 1,
  Camera = 2,
  Poison = 3,
  Wall = 4,
  Glass = 5,
  None = 6
};

}  // namespace lightfoot

// Files may name the kinds; numbers are read as well.
template <>
struct engine::EnumNames<lightfoot::TriggerType> {
  static constexpr std::string_view Names[] = {"Laser", "Flamer", "Camera", "Poison",
                                               "Wall",  "Glass",  "None"};
};
