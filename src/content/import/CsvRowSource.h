#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/import/RowSource.h"

namespace lightfoot {

// A level table kept as a local CSV file (docs/levels-format.md): the file is the sheet, its
// first line the header row, so the range "A2:G" is every line after the header, columns A to G.
// The spreadsheet id and the sheet name of a request are ignored: one file holds one sheet.
class CsvRowSource final : public RowSource {
 public:
  // `header` lists the names the file's first columns must carry (compared without case and
  // surrounding blanks); a file whose header differs is refused, so a range table given as the
  // level table is caught. Empty: any header.
  CsvRowSource(std::string path, std::vector<std::string> header);

  std::optional<TableRows> GetRange(const std::string& sheetId,
                                    const std::string& sheetNameAndRange) override;

  const std::string& Path() const { return path_; }

  // Bounds of a table file: a level table of thousands of levels is far below each.
  static constexpr std::uintmax_t MaxFileBytes = 4u * 1024 * 1024;
  static constexpr std::size_t MaxRows = 10000;
  static constexpr std::size_t MaxCellBytes = 4096;

  // The column names of the two tables.
  static const std::vector<std::string>& LevelsHeader();
  static const std::vector<std::string>& RangesHeader();

  // Splits CSV text (RFC 4180: commas, double quotes with "" inside, LF or CRLF line ends, an
  // optional UTF-8 byte order mark) into records. Blank lines are empty records; trailing blank
  // lines are dropped. Returns false with `error` ("line 4: unterminated quoted cell") on text that
  // is not CSV, is not UTF-8 ("line 3: not UTF-8 (byte 0xFF)"), or holds more than MaxRows
  // records or a cell longer than MaxCellBytes.
  static bool Parse(std::string_view text, TableRows& records, std::string* error);

 private:
  std::string path_;
  std::vector<std::string> header_;
};

}  // namespace lightfoot
