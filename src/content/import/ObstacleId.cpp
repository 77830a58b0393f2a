/*
 * Splits obstacle ids into a template folder and a number, and provides the strict number parsing
 * that the import also uses for its numeric cells. ObstacleId::Parse picks the folder, strips the
 * prefixes and passes the rest to ParseDecimalInteger; ResourcePath joins the two parts again. Bad
 * text gives an empty optional instead of an exception, so callers decide whether it stops the
 * import.
 */
#include "content/import/ObstacleId.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include <fmt/format.h>

namespace lightfoot {

namespace {

// The whole of `text` as a decimal number. The browser build's C++ library has no floating-point
// from_chars, so it reads with strtof after refusing what from_chars would refuse (hexadecimal
// digits, spaces, names such as "inf").
bool ParseFloat(std::string_view text, float& value) {
#if defined(_LIBCPP_VERSION)
  if (text.find_first_not_of("0123456789.eE+-") != std::string_view::npos) return false;
  const std::string copy(text);
  char* end = nullptr;
  value = std::strtof(copy.c_str(), &end);
  // strtof stops at the first character it cannot use, so "1.5e" would pass as 1.5 without the
  // check that it reached the end.
  return !copy.empty() && end == copy.c_str() + copy.size();
#else
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
#endif
}

struct Prefix {
  const char* text;
  const char* folder;
};

// The order matters twice: the first prefix found picks the folder ("DESTR" before "S"), and the
// prefixes are removed from the number in this order.
constexpr std::array<Prefix, 6> Prefixes{{
    {"DESTR", "Obstacles/Destructible"},
    {"FL", "Obstacles/Flamers"},
    {"COMB", "Obstacles/CombinedLasers"},
    {"MOV", "Obstacles/MovableLasers"},
    {"CAM", "Obstacles/Cameras"},
    {"S", "Obstacles/Lasers"},
}};

// The search resumes at the cut without stepping back, so a match formed across it stays:
// "DEDESTRSTR" becomes "DESTR".
void RemoveAll(std::string& text, std::string_view part) {
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at)) {
    text.erase(at, part.size());
  }
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

// An id without a known prefix still has a path when it has a number: "12" gives "/12".
std::string ObstacleId::ResourcePath() const {
  return number ? fmt::format("{0}/{1}", folder, *number) : std::string();
}

ObstacleId ObstacleId::Parse(std::string_view id) {
  ObstacleId result;
  for (const Prefix& prefix : Prefixes) {
    if (id.find(prefix.text) != std::string_view::npos) {
      result.folder = prefix.folder;
      break;
    }
  }
  result.numberText = std::string(id);
  for (const Prefix& prefix : Prefixes) RemoveAll(result.numberText, prefix.text);
  // The number is written back in plain form, so "FL007" leads to Obstacles/Flamers/7.
  result.number = ParseDecimalInteger(result.numberText);
  return result;
}

std::optional<int> ParseDecimalInteger(std::string_view text) {
  text = Trim(text);
  bool negative = false;
  // The sign is taken off by hand because from_chars does not accept a plus.
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // Requiring a digit refuses a second sign: from_chars alone would read the rest of "--5" as -5.
  if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
  // The wider type holds the magnitude before the sign is applied: -2147483648 is first read as
  // 2147483648, which a 32-bit int cannot hold.
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (negative) value = -value;
  if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
    return std::nullopt;
  }
  return static_cast<int>(value);
}

std::optional<float> ParseDecimalNumber(std::string_view text) {
  text = Trim(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty() || !((text.front() >= '0' && text.front() <= '9') || text.front() == '.')) {
    return std::nullopt;
  }
  float value = 0.f;
  // A value too large for float, such as "1e39", is either reported by from_chars or returned by
  // strtof as infinity, which isfinite refuses.
  if (!ParseFloat(text, value) || !std::isfinite(value)) return std::nullopt;
  return negative ? -value : value;
}

}  // namespace lightfoot
