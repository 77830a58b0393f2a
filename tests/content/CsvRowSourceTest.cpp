#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/Log.h"

#include "content/import/CsvRowSource.h"
#include "support/TempDir.h"

namespace {

using lightfoot::CellRange;
using lightfoot::CsvRowSource;
using lightfoot::TableRows;

TEST(CsvTable, ParsesQuotesLineEndsAndTheByteOrderMark) {
  TableRows records;
  std::string error;
  // The byte order mark must not stick to the first cell, a doubled quote inside quotes becomes
  // one, and a quoted line break stays in its cell. An empty line gives a row without cells, while
  // ",,," gives four empty ones.
  ASSERT_TRUE(
      CsvRowSource::Parse("\xEF\xBB\xBFmission,location\r\n\"a, "
                          "\"\"b\"\"\",city\n\"two\nlines\",\n\n,,,\r\nlast,row\n,,\n\n",
                          records, &error))
      << error;
  EXPECT_EQ(records, (TableRows{{"mission", "location"},
                                {"a, \"b\"", "city"},
                                {"two\nlines", ""},
                                {},
                                {"", "", "", ""},
                                {"last", "row"}}))
      << "trailing rows of empty cells are dropped, inner ones kept";
}

TEST(CsvTable, RefusesTextThatIsNotCsv) {
  TableRows records;
  std::string error;
  // Lines count from 1 with the header included, and the message names the line where the quoted
  // cell opened.
  EXPECT_FALSE(CsvRowSource::Parse("id,min\n\"S1,2\n", records, &error));
  EXPECT_EQ(error, "line 2: unterminated quoted cell");
  EXPECT_FALSE(CsvRowSource::Parse("id,min\nS\"1,2\n", records, &error));
  EXPECT_EQ(error, "line 2: a quote inside an unquoted cell");
}

// Parsed indexes start at zero and include the last cell: A2:G means columns 0 to 6 from row 1,
// with no last row.
TEST(CsvTable, CellRangesInA1Notation) {
  const auto levels = CellRange::Parse("New lvls (04.05)!A2:G");
  ASSERT_TRUE(levels);
  EXPECT_EQ(levels->sheet, "New lvls (04.05)");
  EXPECT_EQ(levels->firstColumn, 0);
  EXPECT_EQ(levels->firstRow, 1);
  EXPECT_EQ(levels->lastColumn, 6);
  EXPECT_FALSE(levels->lastRow);
  const auto bounded = CellRange::Parse("B3:AA10");
  ASSERT_TRUE(bounded);
  // AA follows Z, the 26th column, so it is the 27th and has index 26.
  EXPECT_EQ(bounded->lastColumn, 26);
  EXPECT_EQ(bounded->lastRow, 9);
  // Refused are ranges that are empty, lack an end or a start column, run backwards, or use row 0.
  for (const char* bad : {"", "A2", "2:G", "C2:A", "A5:C2", "A0:C"}) {
    EXPECT_FALSE(CellRange::Parse(bad)) << bad;
  }
}

class CsvSource : public ::testing::Test {
 protected:
  // Each call overwrites the same file, so finish with one source before writing the next table.
  std::string Write(const std::string& text) {
    const std::string path = dir / "table.csv";
    std::ofstream(path) << text;
    return path;
  }
  testsupport::TempDir dir;
  engine::LogCapture log;
};

TEST_F(CsvSource, ReadsTheRangeBelowTheHeader) {
  // The header matches despite its capitals, the spaces around Location and the extra columns.
  const std::string path = Write(
      "Mission, Location ,obstacles,obstaclesCount,clue,F,G,H\n"
      "1,city,S1/S2,2,A,x,y,z\n"
      "2,city,S1,1\n");
  CsvRowSource source(path, CsvRowSource::LevelsHeader());
  const auto rows = source.GetRange("ignored", "Levels!A2:G");
  ASSERT_TRUE(rows);
  // Column H is outside the range; a short line stays short.
  EXPECT_EQ(*rows,
            (TableRows{{"1", "city", "S1/S2", "2", "A", "x", "y"}, {"2", "city", "S1", "1"}}));
  EXPECT_TRUE(log.Contains("Table Get range: Levels!A2:G from file: " + path));
  // B3:C starts at the third line of the file, counting the header, and takes its second and third
  // cells.
  const auto columnsBC = source.GetRange("", "B3:C");
  ASSERT_TRUE(columnsBC);
  EXPECT_EQ(*columnsBC, (TableRows{{"city", "S1"}}));
}

TEST_F(CsvSource, RefusesAWrongHeaderAnEmptyTableAndAMissingFile) {
  CsvRowSource ranges(Write("id,min,max\nS1,1,2\n"), CsvRowSource::LevelsHeader());
  EXPECT_FALSE(ranges.GetRange("", "A2:G"));
  EXPECT_TRUE(log.ContainsSubstring(
      "the header row must start with mission,location,obstacles,obstaclesCount,clue"));

  CsvRowSource empty(Write("id,min,max\n,,\n"), CsvRowSource::RangesHeader());
  EXPECT_FALSE(empty.GetRange("", "A2:C"));
  EXPECT_TRUE(log.ContainsSubstring("Table No data found!"));

  CsvRowSource missing(dir / "none.csv", {});
  EXPECT_FALSE(missing.GetRange("", "A2:C"));
  EXPECT_TRUE(log.ContainsSubstring("none.csv: the table does not exist"));
}

}  // namespace
