/*
 * Serves cell ranges from a CSV file on disk. GetRange resolves the requested range, reads the
 * file, has Parse split the text into records, compares the first record with the expected header
 * and then cuts out the wanted rows and columns. Parse is a single pass over the bytes and needs
 * no object or file. No table is kept between calls, so an edited file is seen by the next
 * request. GetRange logs a failure with the path and answers none, while Parse hands its reason
 * back as text.
 */
#include "content/import/CsvRowSource.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include <fmt/format.h>

#include "engine/AtomicFile.h"
#include "engine/JsonText.h"
#include "engine/Log.h"

namespace lightfoot {

namespace {

// Header names are compared in this form, so " Mission " equals "mission". The casts to unsigned
// char are needed because isspace and tolower are undefined for negative values, which bytes above
// 0x7F become where char is signed.
std::string Normalised(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
    text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
    text.remove_suffix(1);
  std::string result(text);
  for (char& c : result) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return result;
}

// Where `text` first leaves UTF-8, as the message for the author; empty when it is UTF-8.
std::string NotUtf8(std::string_view text) {
  const auto bad = engine::FirstInvalidUtf8(text);
  if (!bad) return {};
  const auto line =
      1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(*bad), '\n');
  return fmt::format("line {}: not UTF-8 (byte 0x{:02X}); save the table as UTF-8", line,
                     static_cast<unsigned char>(text[*bad]));
}

// One character of a quoted cell, at `at`: a doubled quote is a quote, a single one ends the
// quotes. Returns how many characters it took.
std::size_t TakeQuoted(std::string_view text, std::size_t at, std::string& cell, bool& quoted,
                       int& line) {
  const char c = text[at];
  if (c != '"') {
    if (c == '\n') ++line;
    cell += c;
    return 1;
  }
  if (at + 1 < text.size() && text[at + 1] == '"') {
    cell += '"';
    return 2;
  }
  // Only the state changes here. The cell stays open until a comma or line end stores it, so ""
  // still yields an empty cell.
  quoted = false;
  return 1;
}

// Spreadsheet exports end with rows of empty cells ("" or ",,,,"): they are not rows.
void DropEmptyTailRows(TableRows& records) {
  // all_of is true for a record without cells, so blank lines at the end go too. The loop stops at
  // the first record with content; empty rows further up stay, which keeps the row numbers of a
  // range valid.
  while (!records.empty() && std::all_of(records.back().begin(), records.back().end(),
                                         [](const std::string& c) { return c.empty(); })) {
    records.pop_back();
  }
}

}  // namespace

CsvRowSource::CsvRowSource(std::string path, std::vector<std::string> header)
    : path_(std::move(path)), header_(std::move(header)) {}

const std::vector<std::string>& CsvRowSource::LevelsHeader() {
  static const std::vector<std::string> header{"mission", "location", "obstacles", "obstaclesCount",
                                               "clue"};
  return header;
}

const std::vector<std::string>& CsvRowSource::RangesHeader() {
  static const std::vector<std::string> header{"id", "min", "max"};
  return header;
}

bool CsvRowSource::Parse(std::string_view text, TableRows& records, std::string* error) {
  records.clear();
  // Left in place, the mark would become part of the first cell and the header comparison would
  // fail.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  // The cells end up in the content's JSON, which holds only UTF-8.
  if (std::string problem = NotUtf8(text); !problem.empty()) {
    if (error) *error = std::move(problem);
    return false;
  }
  TableRow record;
  std::string cell;
  bool quoted = false;       // inside a quoted cell
  bool cellStarted = false;  // the current line has a cell (even an empty one before a comma)
  int line = 1;
  int quoteLine = 0;
  std::string limit;  // what went past a bound, if anything
  auto endCell = [&] {
    record.push_back(std::move(cell));
    cell.clear();
  };
  auto endRecord = [&] {
    // A comma has already stored the cell before it, so this stores the one after the last comma:
    // "a," gives two cells, the second empty. On a blank line no cell was started and the record
    // stays without cells.
    if (cellStarted) endCell();
    records.push_back(std::move(record));
    record.clear();
    cellStarted = false;
    if (records.size() > MaxRows) limit = fmt::format("more than {} rows", MaxRows);
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // Tested before the next character is handled, so an overlong cell is caught before a comma
    // can store it, and an unclosed quote cannot gather the rest of a large file.
    if (cell.size() > MaxCellBytes) {
      limit = fmt::format("a cell longer than {} bytes", MaxCellBytes);
    }
    if (!limit.empty()) {
      if (error) *error = "line " + std::to_string(line) + ": " + limit;
      return false;
    }
    if (quoted) {
      // TakeQuoted may take two characters and the loop itself advances by one, hence the minus
      // one.
      i += TakeQuoted(text, i, cell, quoted, line) - 1;
      continue;
    }
    switch (c) {
      case '"':
        if (!cell.empty()) {
          if (error) *error = "line " + std::to_string(line) + ": a quote inside an unquoted cell";
          return false;
        }
        quoted = true;
        quoteLine = line;
        cellStarted = true;
        break;
      case ',':
        cellStarted = true;
        endCell();
        break;
      case '\r':
        // In CRLF the line feed ends the record; acting on both characters would add an empty
        // record after each line. A carriage return on its own counts as a line end.
        if (i + 1 < text.size() && text[i + 1] == '\n') break;
        endRecord();
        ++line;
        break;
      case '\n':
        endRecord();
        ++line;
        break;
      default:
        cellStarted = true;
        cell += c;
    }
  }
  if (quoted) {
    if (error) *error = "line " + std::to_string(quoteLine) + ": unterminated quoted cell";
    return false;
  }
  // The loop tests the bounds at the start of a step, so a cell that outgrew its limit with the
  // very last character is only noticed here.
  if (cell.size() > MaxCellBytes) limit = fmt::format("a cell longer than {} bytes", MaxCellBytes);
  // A last line without a line end still becomes a record. After a final line end no cell is
  // started, so nothing is added.
  if (limit.empty() && cellStarted) endRecord();
  if (!limit.empty()) {
    if (error) *error = "line " + std::to_string(line) + ": " + limit;
    return false;
  }
  DropEmptyTailRows(records);
  return true;
}

std::optional<TableRows> CsvRowSource::GetRange(const std::string& /*sheetId*/,
                                                const std::string& sheetNameAndRange) {
  const auto range = CellRange::Parse(sheetNameAndRange);
  if (!range) {
    engine::Log::Error("{0}: \"{1}\" is not a cell range", path_, sheetNameAndRange);
    return std::nullopt;
  }
  std::string text;
  std::string why;
  if (!engine::ReadWholeFile(path_, &text, &why, MaxFileBytes)) {
    engine::Log::Error("{0}: the table {1}", path_, why);
    return std::nullopt;
  }
  TableRows records;
  std::string error;
  if (!Parse(text, records, &error)) {
    engine::Log::Error("{0}: {1}", path_, error);
    return std::nullopt;
  }
  if (!header_.empty()) {
    // An empty file is compared as a row without cells, so it is refused when a header is
    // expected. Further columns to the right of the expected ones are accepted.
    const TableRow found = records.empty() ? TableRow{} : records.front();
    bool matches = found.size() >= header_.size();
    for (std::size_t i = 0; matches && i < header_.size(); ++i) {
      matches = Normalised(found[i]) == Normalised(header_[i]);
    }
    if (!matches) {
      std::string expected;
      for (const auto& name : header_) expected += (expected.empty() ? "" : ",") + name;
      engine::Log::Error("{0}: the header row must start with {1}", path_, expected);
      return std::nullopt;
    }
  }
  TableRows rows;
  const std::size_t first = static_cast<std::size_t>(range->firstRow);
  // The end is exclusive while lastRow is inclusive and zero-based: "A2:C10" has lastRow 9, so the
  // end is 10, or the record count if that is smaller. A range starting past the last record
  // yields no rows.
  const std::size_t end =
      range->lastRow ? std::min(records.size(), static_cast<std::size_t>(*range->lastRow) + 1)
                     : records.size();
  for (std::size_t r = first; r < end; ++r) {
    const TableRow& record = records[r];
    TableRow row;
    for (int c = range->firstColumn; c <= range->lastColumn; ++c) {
      // A short record gives a short row; missing cells are not padded, so callers must check the
      // row's size.
      if (static_cast<std::size_t>(c) >= record.size()) break;
      row.push_back(record[static_cast<std::size_t>(c)]);
    }
    rows.push_back(std::move(row));
  }
  if (rows.empty()) {
    engine::Log::Warning("Table No data found! {0}", path_);
    return std::nullopt;
  }
  engine::Log::Info("Table Get range: {0} from file: {1}", sheetNameAndRange, path_);
  return rows;
}

}  // namespace lightfoot
