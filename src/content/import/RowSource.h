#pragma once

#include <optional>
#include <string>
#include <vector>

namespace lightfoot {

// One table row: the cell values as text, from the range's first column on.
using TableRow = std::vector<std::string>;
using TableRows = std::vector<TableRow>;

// Where the level import reads its tables: the design spreadsheet over the web, or a local table
// file. GetRange reads the cells of `sheetNameAndRange` ("New lvls (04.05)!A2:G") of the
// spreadsheet `sheetId` synchronously and answers the rows, or none when the range holds no row
// (after logging why). A row may be shorter than the range when its last cells are missing.
class RowSource {
 public:
  virtual ~RowSource() = default;
  virtual std::optional<TableRows> GetRange(const std::string& sheetId,
                                            const std::string& sheetNameAndRange) = 0;
};

// A cell range in A1 notation: "Sheet!A2:G", "A2:C10". Columns and rows are zero-based here;
// lastRow is none when the range runs to the end of the sheet.
struct CellRange {
  std::string sheet;  // empty when the text names no sheet
  int firstColumn = 0;
  int firstRow = 0;
  int lastColumn = 0;
  std::optional<int> lastRow;

  int ColumnCount() const { return lastColumn - firstColumn + 1; }
  // None for text that is not such a range.
  static std::optional<CellRange> Parse(const std::string& text);
};

}  // namespace lightfoot
