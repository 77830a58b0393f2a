#pragma once

#include <concepts>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>

namespace lightfoot {

// One analytics parameter value (a number, a bool or a text). The analytics services receive every
// game parameter as text, so the value is turned into its text form when it is made: whole numbers
// in decimal, fractions in their shortest exact form, bools as "True" and "False".
class EventValue {
 public:
  EventValue(bool value) : text_(value ? "True" : "False") {}  // NOLINT: implicit on purpose
  template <std::integral T>
  requires(!std::same_as<T, bool> && !std::same_as<T, char>) EventValue(T value)
      : text_(fmt::format("{}", value)) {}  // NOLINT
  template <std::floating_point T>
  EventValue(T value) : text_(fmt::format("{}", value)) {}      // NOLINT
  EventValue(const char* value) : text_(value ? value : "") {}  // NOLINT
  EventValue(std::string value) : text_(std::move(value)) {}    // NOLINT
  EventValue(std::string_view value) : text_(value) {}          // NOLINT

  const std::string& Text() const { return text_; }
  bool operator==(const EventValue&) const = default;

 private:
  std::string text_;
};

// Event parameters by name, in the order they were given (the order they are sent and logged in).
using EventParameters = std::vector<std::pair<std::string, EventValue>>;

}  // namespace lightfoot
