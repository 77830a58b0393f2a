// Level tables: any text either splits into rows within the table bounds whose every cell the
// content's JSON can hold, or is refused with a message.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/JsonText.h"

#include "content/import/CsvRowSource.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  lightfoot::TableRows rows;
  std::string error;
  if (!lightfoot::CsvRowSource::Parse(text, rows, &error)) {
    if (error.empty()) std::abort();  // a refusal says why
    return 0;
  }
  if (rows.size() > lightfoot::CsvRowSource::MaxRows) std::abort();
  nlohmann::json cells = nlohmann::json::array();
  for (const auto& row : rows) {
    for (const auto& cell : row) {
      if (cell.size() > lightfoot::CsvRowSource::MaxCellBytes) std::abort();
      if (engine::FirstInvalidUtf8(cell)) std::abort();
      cells.push_back(cell);
    }
  }
  // The import writes the cells into config.json: this must not throw.
  (void)cells.dump();
  return 0;
}
