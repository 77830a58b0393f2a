/*
 * Parses spreadsheet ranges such as "Levels!A2:C10" into zero-based columns and rows. Parse splits
 * off the sheet and cuts at the colon, ParseCorner reads each side, and malformed or reversed
 * ranges give nullopt.
 */
#include <cctype>
#include <string_view>

#include "content/import/RowSource.h"

namespace lightfoot {

namespace {

// One corner of a range: letters for the column, digits (optional) for the one-based row.
bool ParseCorner(std::string_view text, int& column, std::optional<int>& row) {
  std::size_t at = 0;
  int letters = 0;
  column = 0;
  while (at < text.size() && std::isalpha(static_cast<unsigned char>(text[at]))) {
    if (++letters > 3) return false;
    // Letters count from 1 to 26: "AB" gives 1 * 26 + 2 = 28, which becomes index 27 below.
    column = column * 26 + (std::toupper(static_cast<unsigned char>(text[at])) - 'A' + 1);
    ++at;
  }
  if (letters == 0) return false;
  column -= 1;
  row.reset();
  if (at == text.size()) return true;
  int value = 0;
  for (; at < text.size(); ++at) {
    // Tested before multiplying, so the value cannot overflow an int.
    if (!std::isdigit(static_cast<unsigned char>(text[at])) || value > 10'000'000) return false;
    value = value * 10 + (text[at] - '0');
  }
  if (value < 1) return false;
  row = value - 1;
  return true;
}

}  // namespace

std::optional<CellRange> CellRange::Parse(const std::string& text) {
  CellRange range;
  std::string_view cells = text;
  // Splits at the last '!', so the sheet name may contain one.
  if (const auto bang = cells.rfind('!'); bang != std::string_view::npos) {
    range.sheet = std::string(cells.substr(0, bang));
    cells.remove_prefix(bang + 1);
  }
  const auto colon = cells.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  std::optional<int> firstRow;
  if (!ParseCorner(cells.substr(0, colon), range.firstColumn, firstRow)) return std::nullopt;
  if (!ParseCorner(cells.substr(colon + 1), range.lastColumn, range.lastRow)) return std::nullopt;
  // "A:C" starts at row 0 and leaves lastRow unset.
  range.firstRow = firstRow.value_or(0);
  if (range.lastColumn < range.firstColumn) return std::nullopt;
  if (range.lastRow && *range.lastRow < range.firstRow) return std::nullopt;
  return range;
}

}  // namespace lightfoot
