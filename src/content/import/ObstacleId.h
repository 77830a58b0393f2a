#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lightfoot {

// The obstacle ids of the level tables: one type prefix and a decimal number, the name of the
// obstacle template within its folder ("S12" is Obstacles/Lasers/12). The folder is chosen by the
// first prefix the id contains, in the order DESTR, FL, COMB, MOV, CAM, S; the number is what is
// left once every occurrence of all six prefixes is removed (so "DESTRS4" is Destructible/4).
struct ObstacleId {
  std::string folder;                // "Obstacles/Lasers", or empty when no prefix matches
  std::string numberText;            // the id without its prefixes
  std::optional<int> number;         // none when numberText is not a decimal integer
  std::string ResourcePath() const;  // "{folder}/{number}"; empty without a number

  static ObstacleId Parse(std::string_view id);
};

// A decimal integer with optional surrounding blanks and one leading sign ("  -12 "); none for
// anything else, an empty text or a value out of the int range.
std::optional<int> ParseDecimalInteger(std::string_view text);
// A decimal number in the "C" number format (blanks, sign, fraction, exponent); none for
// anything else and for values that are not finite.
std::optional<float> ParseDecimalNumber(std::string_view text);

}  // namespace lightfoot
