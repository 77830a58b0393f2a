/*
 * Checks how spreadsheet rows and level data strings become linked obstacles, clue letters and
 * bonus keys in a Configuration. Tests fill the fixture's config, run one import step on it and
 * then read back the same config and the captured log. Sheet reads go through FixedRows, so a test
 * picks the cells and can see which range was requested. Problems surface in two ways that callers
 * must tell apart: some steps throw ImportError and leave the changes made so far in place, others
 * log a line and go on.
 */
#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/TemplateStore.h"

#include "content/Configuration.h"
#include "content/import/ImportError.h"
#include "content/import/ObstacleId.h"
#include "content/import/RowSource.h"
#include "util/Extensions.h"

namespace {

using lightfoot::Configuration;
using lightfoot::ImportError;
using lightfoot::ObstacleId;
using lightfoot::TableRows;

// Answers every range with fixed rows and remembers what was asked.
class FixedRows final : public lightfoot::RowSource {
 public:
  // std::nullopt stands for a source that has no rows to give, which the import steps answer with
  // an ImportError.
  explicit FixedRows(std::optional<TableRows> rows) : rows_(std::move(rows)) {}
  // Joins sheet id and range with one blank, so a request without a sheet id is recorded with a
  // leading blank. The rows are returned as a copy, so one object can answer several reads.
  std::optional<TableRows> GetRange(const std::string& sheetId, const std::string& range) override {
    asked.push_back(sheetId + " " + range);
    return rows_;
  }
  std::vector<std::string> asked;

 private:
  std::optional<TableRows> rows_;
};

class LevelImport : public ::testing::Test {
 protected:
  // The fixed seed makes whatever is drawn through Extensions repeat from run to run. These five
  // paths are the whole store: ids such as MOV2 or 12 stay unlinked because their paths are
  // absent, so adding a template here can turn a "not found" case into a found one.
  void SetUp() override {
    lightfoot::Extensions::Seed(7);
    for (const char* path : {"Obstacles/Lasers/1", "Obstacles/Lasers/2", "Obstacles/Lasers/12",
                             "Obstacles/MovableLasers/1", "Obstacles/Destructible/4"}) {
      templates.Create(path, "obstacle");
    }
  }

  static Configuration::Level MakeLevel(const std::string& data) {
    Configuration::Level level;
    level.data = data;
    return level;
  }
  // Each level gets the data S1/S2, and both ids have a template in the store. A location built
  // here therefore links without complaint until a test overwrites its data.
  static Configuration::Location MakeLocation(const std::string& id, std::size_t levels,
                                              const std::string& clue = "") {
    Configuration::Location location;
    location.id = id;
    location.title = id + " title";
    location.clue = clue;
    for (std::size_t i = 0; i < levels; ++i) location.levels.push_back(MakeLevel("S1/S2"));
    return location;
  }
  // Counts obstacles that hold a key, not levels, so two keys in one level count twice. A test
  // that needs one key per level has to check that separately.
  static int Keys(const Configuration::Location& location) {
    int keys = 0;
    for (const auto& level : location.levels) {
      for (const auto& obstacle : level.obstacles) keys += obstacle.key ? 1 : 0;
    }
    return keys;
  }

  engine::TemplateStore templates;
  // GoogleTest builds a new fixture for each test, so lines never carry over between tests. Within
  // one test, Contains looks at the lines of all calls made so far.
  engine::LogCapture log;
  Configuration config;
};

TEST(ObstacleIdGrammar, PrefixPicksTheFolderAndEveryPrefixLeavesTheNumber) {
  struct Case {
    const char* id;
    const char* folder;
    // std::nullopt means no number could be read. The folder may still be known then, but the
    // resource path is empty, as for S1x.
    std::optional<int> number;
    const char* path;
  };
  // Prefixes are stripped until the number is left: DESTRS4 loses DESTR and S and keeps 4, while
  // the folder comes from DESTR alone. Blanks around the number and a sign are accepted, but "S1
  // 2" is refused since text remains after the 1, and 99999999999 is refused since it doesn't fit
  // an int.
  const Case cases[] = {
      {"S12", "Obstacles/Lasers", 12, "Obstacles/Lasers/12"},
      {"MOV3", "Obstacles/MovableLasers", 3, "Obstacles/MovableLasers/3"},
      {"DESTRS4", "Obstacles/Destructible", 4, "Obstacles/Destructible/4"},  // DESTR wins
      {"FL1", "Obstacles/Flamers", 1, "Obstacles/Flamers/1"},
      {"COMB2", "Obstacles/CombinedLasers", 2, "Obstacles/CombinedLasers/2"},
      {"CAM1", "Obstacles/Cameras", 1, "Obstacles/Cameras/1"},
      {"FLS2", "Obstacles/Flamers", 2, "Obstacles/Flamers/2"},
      {"12", "", 12, "/12"},  // no prefix: the empty folder
      {"S 7 ", "Obstacles/Lasers", 7, "Obstacles/Lasers/7"},
      {"S+3", "Obstacles/Lasers", 3, "Obstacles/Lasers/3"},
      {"S-2", "Obstacles/Lasers", -2, "Obstacles/Lasers/-2"},
      {"", "", std::nullopt, ""},
      {"S1x", "Obstacles/Lasers", std::nullopt, ""},
      {"S1 2", "Obstacles/Lasers", std::nullopt, ""},
      {"S99999999999", "Obstacles/Lasers", std::nullopt, ""},
  };
  for (const Case& c : cases) {
    const ObstacleId id = ObstacleId::Parse(c.id);
    EXPECT_EQ(id.folder, c.folder) << c.id;
    EXPECT_EQ(id.number, c.number) << c.id;
    EXPECT_EQ(id.ResourcePath(), c.path) << c.id;
  }
}

// The logged line counts levels from 1 and obstacles from 0, so index 1 prints as level 2 and
// index 2 as obstacle 2. MOV2 has a readable number and merely lacks a template, so it ends with
// an empty prefab and adds no Error line; the single Error comes from the empty id.
TEST_F(LevelImport, FixLinksResolvesTemplatesAndLogsUnreadableNumbers) {
  auto location = MakeLocation("tutorial", 0);
  location.title = "Training";
  location.levels.push_back(MakeLevel("S1/S2"));
  // S1, MOV2 (no such template), and an empty third id.
  location.levels.push_back(MakeLevel("S1/MOV2/"));
  // Five obstacles meet three ids, because the trailing slash in "S1/MOV2/" yields an empty third
  // one. The list must shrink to three while entry 2 survives with the prefab set here.
  location.levels[1].obstacles.resize(5);
  location.levels[1].obstacles[2].prefab = {"Obstacles/Lasers/2"};
  config.locations.push_back(location);

  config.FixLinks(templates);

  const auto& level = config.locations[0].levels[1];
  ASSERT_EQ(level.obstacles.size(), 3u);
  EXPECT_EQ(level.obstacles[0].prefab.path, "Obstacles/Lasers/1");
  EXPECT_TRUE(level.obstacles[1].prefab.Empty());
  // The unreadable id keeps the template it had.
  EXPECT_EQ(level.obstacles[2].prefab.path, "Obstacles/Lasers/2");
  EXPECT_TRUE(log.Contains("Fix links"));
  EXPECT_TRUE(log.Contains("Location: Training Level: 2 obstacle: 2 data:"));
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
}

// Validate fills the obstacle lists itself, as no test code sizes them here. In its messages the
// location is counted from 1 and the level from 0: city at index 1 prints as city(2), its second
// level as level 1. The id 12 has no prefix, resolves to "/12" and is reported missing.
TEST_F(LevelImport, ValidateWarnsAboutEmptyLocationsAndMissingTemplates) {
  config.locationKeysCount = 0;
  config.locations.push_back(MakeLocation("tutorial", 1));
  auto city = MakeLocation("city", 2, "AB");
  city.levels[1].data = "S1/12/DESTRS4";
  config.locations.push_back(city);
  config.locations.push_back(MakeLocation("lab", 0));

  config.Validate(templates);

  EXPECT_EQ(config.locations[1].levels[1].obstacles[2].prefab.path, "Obstacles/Destructible/4");
  EXPECT_TRUE(config.locations[1].levels[1].obstacles[1].prefab.Empty());
  const auto lines = log.Lines();
  std::vector<std::string> warnings;
  for (const auto& line : lines) {
    if (line.level == engine::LogLevel::Warning) warnings.push_back(line.text);
  }
  // Comparing the whole list also fails on an extra warning or a changed order, which a Contains
  // check would let pass.
  EXPECT_EQ(warnings,
            (std::vector<std::string>{"Location: city(2) level: 1 obstacle: 12 not found!",
                                      "Location: lab(3) levels empty!"}));
  EXPECT_EQ(lines.front().text, "Validate");
}

TEST_F(LevelImport, ClueWordIsSpreadOneLetterPerLevelSkippingBlanks) {
  auto first = MakeLocation("tutorial", 1);
  first.levels[0].obstacles.resize(2);
  first.levels[0].obstacles[0].clue = "Q";
  config.locations.push_back(first);
  // Eleven characters with one blank give ten letters, exactly one for each of the ten levels.
  auto city = MakeLocation("city", 10, "ABCDE FGHIJ");
  city.levels[0].obstacles.resize(2);
  city.levels[0].obstacles[0].clue = "Z";  // stale letter, not on the last obstacle
  config.locations.push_back(city);

  config.FixLinks(templates);

  EXPECT_EQ(config.locations[0].levels[0].obstacles[0].clue, "Q");  // first location kept
  // The test fixes which letters are placed but not on which level. A multiset compares them
  // without order and still notices a letter used twice.
  std::multiset<std::string> placed;
  for (const auto& level : config.locations[1].levels) {
    ASSERT_EQ(level.obstacles.size(), 2u);
    EXPECT_EQ(level.obstacles[0].clue, "");
    EXPECT_EQ(level.obstacles[1].clue.size(), 1u);
    placed.insert(level.obstacles[1].clue);
  }
  EXPECT_EQ(placed, (std::multiset<std::string>{"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"}));
}

// Three levels share two letters, so levels 0 and 1 get one each and level 2 causes the throw.
// Letters placed before it stay. Calling back() needs a non-empty list, so the checks also rely on
// the obstacle lists of both locations being built before letters are handed out.
TEST_F(LevelImport, TooFewClueLettersStopAtTheFirstLevelWithoutOne) {
  config.locations.push_back(MakeLocation("tutorial", 1));
  config.locations.push_back(MakeLocation("city", 3, "AB"));
  auto lab = MakeLocation("lab", 1, "X");
  lab.levels[0].data = "S1";
  config.locations.push_back(lab);

  EXPECT_THROW(config.FixLinks(templates), ImportError);
  const auto& city = config.locations[1];
  EXPECT_FALSE(city.levels[0].obstacles.back().clue.empty());
  EXPECT_FALSE(city.levels[1].obstacles.back().clue.empty());
  EXPECT_TRUE(city.levels[2].obstacles.back().clue.empty());
  // The later location is not given its letter.
  EXPECT_TRUE(config.locations[2].levels[0].obstacles.back().clue.empty());
}

// The first location already holds three keys, equal to locationKeysCount, and must keep them
// where they are. The second holds two, so its keys are dealt again until there are three.
TEST_F(LevelImport, KeysAreRedistributedOnlyWhenTheCountDiffers) {
  config.locationKeysCount = 3;
  for (const char* id : {"exact", "short"}) {
    auto location = MakeLocation(id, 5);
    for (auto& level : location.levels) level.obstacles.resize(2);
    config.locations.push_back(location);
  }
  for (int l : {0, 1, 4}) config.locations[0].levels[l].obstacles[0].key = true;
  for (int l : {0, 1}) config.locations[1].levels[l].obstacles[1].key = true;
  // This obstacle carries a letter, so it may not receive a key, though its neighbour in the same
  // level may.
  config.locations[1].levels[2].obstacles[1].clue = "C";

  config.SetLocationKeys();

  const auto& exact = config.locations[0];
  for (int l : {0, 1, 4}) EXPECT_TRUE(exact.levels[l].obstacles[0].key);
  EXPECT_EQ(Keys(exact), 3);
  const auto& redone = config.locations[1];
  EXPECT_EQ(Keys(redone), 3);
  for (const auto& level : redone.levels) {
    // With at most one key per level, three keys must lie in three different levels.
    const int keys = std::count_if(level.obstacles.begin(), level.obstacles.end(),
                                   [](const auto& o) { return o.key; });
    EXPECT_LE(keys, 1);
    for (const auto& obstacle : level.obstacles)
      EXPECT_FALSE(obstacle.key && !obstacle.clue.empty());
  }
  EXPECT_TRUE(log.Contains("Set location keys"));
}

// The small location has one key instead of three, so its keys are cleared first, and two levels
// are then too few for three keys. The tutorial is placed second here, so its exemption cannot
// depend on being the first location.
TEST_F(LevelImport, KeysNeedEnoughLevelsExceptInTheTutorial) {
  config.locationKeysCount = 3;
  auto small = MakeLocation("small", 2);
  auto tutorial = MakeLocation("tutorial", 2);
  for (auto* location : {&small, &tutorial}) {
    for (auto& level : location->levels) level.obstacles.resize(1);
  }
  small.levels[0].obstacles[0].key = true;
  config.locations = {small, tutorial};

  config.SetLocationKeys();

  EXPECT_EQ(Keys(config.locations[0]), 0);  // cleared, then refused
  EXPECT_TRUE(log.Contains("Location small has not enough levels to add bonus keys."));
  EXPECT_EQ(Keys(config.locations[1]), 2);  // every tutorial level
}

// One level is enough for one key, so the "not enough levels" message does not apply. The only
// obstacle holds a letter, which leaves no place for the key, and that case throws.
TEST_F(LevelImport, AKeptLevelWithOnlyClueObstaclesStopsTheKeys) {
  config.locationKeysCount = 1;
  auto location = MakeLocation("city", 1);
  location.levels[0].obstacles.resize(1);
  location.levels[0].obstacles[0].clue = "A";
  config.locations.push_back(location);
  EXPECT_THROW(config.SetLocationKeys(), ImportError);
}

TEST_F(LevelImport, RangesAreReadAndRaisedToOne) {
  // An entry from an earlier read; the size check of 3 shows that the list is replaced, not
  // extended.
  config.obstacleRangeSettings.push_back({"OLD", 5, 6});
  FixedRows rows(TableRows{{"S1", "0.5", "0"}, {"MOV2", " 2.5 ", "4"}, {"CAM1", "-3", "1e1"}});
  config.GetObstacleRangeSettings(rows);
  ASSERT_EQ(config.obstacleRangeSettings.size(), 3u);
  EXPECT_EQ(rows.asked, std::vector<std::string>{" Obstacle range!A2:C"});
  // Values below 1 are raised to 1, so 0.5, 0 and -3 all become 1. Blanks around 2.5 are ignored
  // and 1e1 is read as 10.
  const float expected[][2] = {{1, 1}, {2.5f, 4}, {1, 10}};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(config.obstacleRangeSettings[i].min, expected[i][0]);
    EXPECT_FLOAT_EQ(config.obstacleRangeSettings[i].max, expected[i][1]);
  }
  EXPECT_EQ(config.obstacleRangeSettings[1].id, "MOV2");
}

// The range starts at A2, so the second data row is sheet row 3, as the message says. Rows before
// the bad one stay in the list and S3 after it is not added.
TEST_F(LevelImport, RangeReadingStopsAtABadRowOrNoRows) {
  FixedRows bad(TableRows{{"S1", "2", "3"}, {"S2", "two", "3"}, {"S3", "2", "3"}});
  // EXPECT_THROW would check just the type; catching the error here lets the test compare its
  // text.
  try {
    config.GetObstacleRangeSettings(bad);
    FAIL() << "expected an error";
  } catch (const ImportError& error) {
    EXPECT_STREQ(error.what(), "Obstacle range row 3: column B \"two\" is not a number");
  }
  ASSERT_EQ(config.obstacleRangeSettings.size(), 1u);

  FixedRows short_(TableRows{{"S1", "2"}});
  EXPECT_THROW(config.GetObstacleRangeSettings(short_), ImportError);
  EXPECT_TRUE(config.obstacleRangeSettings.empty());

  config.obstacleRangeSettings.push_back({"S1", 2, 3});
  FixedRows none(std::nullopt);
  EXPECT_THROW(config.GetObstacleRangeSettings(none), ImportError);
  EXPECT_TRUE(config.obstacleRangeSettings.empty());  // emptied before the stop
}

// Location names from the sheet are lowercased before matching, so City and CITY both feed the
// location city, while the stored id Lab is not lowercased and finds no partner. Clue cells are
// joined in row order and uppercased: "ab" and "c" give ABC. City shrinks from three levels to its
// two rows.
TEST_F(LevelImport, FetchLevelsRebuildsTheNamedLocations) {
  config.locationKeysCount = 0;
  config.obstacleRangeSettings.push_back({"S1", 2, 3});
  config.locations.push_back(MakeLocation("tutorial", 1));
  config.locations.push_back(MakeLocation("city", 3, "OLD"));
  config.locations.push_back(MakeLocation("Lab", 1, "X"));    // capital id: never matches
  config.locations.push_back(MakeLocation("space", 1, "Y"));  // not in the sheet
  config.locations[1].levels[0].time = 45;
  config.GetGoogleSheetsSettings().sheetId = "sheet-1";

  FixedRows rows(TableRows{
      {"T1", "tutorial", "S1", "1", ""},
      {"1", "City", "S1/S2", "2", "ab"},
      {"M1", "moon", "S1", "1", "Q"},
      {"lab1", "lab", "S1", "1", "x"},
      {"2", "CITY", "MOV1/S12", "2", "c", "notes"},
  });
  config.FetchLevels(rows, templates);

  EXPECT_EQ(rows.asked, std::vector<std::string>{"sheet-1 New lvls (04.05)!A2:G"});
  EXPECT_TRUE(config.obstacleRangeSettings.empty());
  // All five rows are kept as settings, including moon and lab, which match no location. The sixth
  // cell of the last row does no harm.
  ASSERT_EQ(config.GetLevelSettings().size(), 5u);
  EXPECT_EQ(config.GetLevelSettings()[1].location, "city");
  EXPECT_EQ(config.GetLevelSettings()[4].obstaclesCount, 2);
  ASSERT_EQ(config.locations.size(), 2u);  // Lab, space dropped
  EXPECT_EQ(config.locations[0].id, "tutorial");
  const auto& city = config.locations[1];
  EXPECT_EQ(city.clue, "ABC");
  ASSERT_EQ(city.levels.size(), 2u);
  EXPECT_EQ(city.levels[0].time, 45);  // kept level keeps its fields
  EXPECT_EQ(city.levels[1].data, "MOV1/S12");
  EXPECT_EQ(city.levels[1].obstacles[0].prefab.path, "Obstacles/MovableLasers/1");
  EXPECT_EQ(city.levels[1].obstacles[1].prefab.path, "Obstacles/Lasers/12");
  EXPECT_TRUE(log.Contains("Location moon not found!"));
  EXPECT_TRUE(log.Contains("Validate"));
}

// Unlike the range import, a bad cell here is logged and not thrown. The rows before it are still
// applied: three settings remain, city grows from one level to two, and the D row is not reached.
TEST_F(LevelImport, FetchLevelsGrowsLevelListsAndStopsAtABadRow) {
  config.locationKeysCount = 0;
  config.locations.push_back(MakeLocation("tutorial", 1));
  config.locations.push_back(MakeLocation("city", 1, ""));
  config.locations[1].levels[0].time = 50;
  FixedRows rows(TableRows{
      {"T", "tutorial", "S1", "1", ""},
      {"1", "city", "S1", "1", "A"},
      {"2", "city", "S2", "1", "B"},
      {"3", "city", "S2", "x", "C"},
      {"4", "city", "S2", "1", "D"},
  });
  config.FetchLevels(rows, templates);
  EXPECT_TRUE(log.Contains("3 city column D \"x\" is not an integer"));
  EXPECT_EQ(config.GetLevelSettings().size(), 3u);
  const auto& city = config.locations[1];
  ASSERT_EQ(city.levels.size(), 2u);
  // 30 is the time of a newly added level; the level that existed before was given 50 above, so
  // the two can't be confused.
  EXPECT_EQ(city.levels[1].time, 30);
  EXPECT_EQ(city.levels[1].data, "S2");
  EXPECT_EQ(city.clue, "AB");

  // Column E may be empty, as in the tutorial row above, but a row that ends before it is an
  // error.
  FixedRows missing(TableRows{{"1", "city", "S1", "1"}});
  config.FetchLevels(missing, templates);
  EXPECT_TRUE(log.Contains("1 city column E is missing"));
}

// Having no rows at all does throw, and by then both settings lists have been emptied. The
// locations are left as they were.
TEST_F(LevelImport, FetchLevelsWithoutRowsEmptiesTheListsAndStops) {
  config.obstacleRangeSettings.push_back({"S1", 2, 3});
  config.GetLevelSettings().push_back({});
  config.locations.push_back(MakeLocation("city", 1));
  FixedRows none(std::nullopt);
  EXPECT_THROW(config.FetchLevels(none, templates), ImportError);
  EXPECT_TRUE(config.obstacleRangeSettings.empty());
  EXPECT_TRUE(config.GetLevelSettings().empty());
  EXPECT_EQ(config.locations.size(), 1u);
}

}  // namespace
