// The level-table import of Configuration: FetchLevels, FixLinks, SetLocationKeys, Validate and
// GetObstacleRangeSettings. The log lines are the designers' report and are kept word for word.

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/TemplateStore.h"

#include "content/Configuration.h"
#include "content/import/ImportError.h"
#include "content/import/ObstacleId.h"
#include "content/import/RowSource.h"
#include "util/Extensions.h"

namespace lightfoot {

namespace {

// Both ranges start below the header in row 1 and name no last row, so they run to the end of the
// sheet. ReadLevelRow uses only columns A to E of the seven requested.
constexpr const char* LevelsRange = "!A2:G";
constexpr const char* RangesRange = "!A2:C";

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// The result holds at least one id: empty text gives one empty id, and "S1/FL2/" gives "S1", "FL2"
// and "". FixLinks relies on this, since it makes one obstacle per id and so leaves no level
// without obstacles.
std::vector<std::string> SplitIds(const std::string& data) {
  std::vector<std::string> ids;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = data.find('/', start);
    ids.push_back(data.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return ids;
    start = end + 1;
  }
}

// The letters of a clue word without its blanks, one UTF-8 character each, so a letter outside
// ASCII is moved as a whole.
std::vector<std::string> Letters(const std::string& word) {
  std::vector<std::string> letters;
  for (std::size_t i = 0; i < word.size();) {
    // The first byte of a UTF-8 character tells its length: 0xC3 is at least 0xC0 but below 0xE0,
    // so two bytes are taken together.
    const auto lead = static_cast<unsigned char>(word[i]);
    std::size_t length = 1;
    if (lead >= 0xF0) {
      length = 4;
    } else if (lead >= 0xE0) {
      length = 3;
    } else if (lead >= 0xC0) {
      length = 2;
    }
    // Text that ends in the middle of a character would push i past the end, so the length is cut
    // to the bytes left.
    length = std::min(length, word.size() - i);
    if (!std::isspace(lead)) letters.push_back(word.substr(i, length));
    i += length;
  }
  return letters;
}

// The reference points into the row and lives only as long as it. An empty cell is valid here;
// only a row too short to hold the column throws.
const std::string& Cell(const TableRow& row, std::size_t column, const char* name) {
  if (column >= row.size()) throw ImportError(fmt::format("column {0} is missing", name));
  return row[column];
}

// Location names are later matched by plain equality, so lower-casing puts rows for "Museum" and
// "museum" into one group. A missing cell or a count that is not an integer throws, and
// FetchLevels handles that.
Configuration::LevelSettings ReadLevelRow(const TableRow& row) {
  Configuration::LevelSettings settings;
  settings.mission = Cell(row, 0, "A");
  std::string location = Cell(row, 1, "B");
  for (char& c : location) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  settings.location = std::move(location);
  settings.obstacles = Cell(row, 2, "C");
  const std::string& count = Cell(row, 3, "D");
  const auto parsed = ParseDecimalInteger(count);
  if (!parsed) throw ImportError(fmt::format("column D \"{0}\" is not an integer", count));
  settings.obstaclesCount = *parsed;
  settings.clue = Cell(row, 4, "E");
  return settings;
}

}  // namespace

// Rebuilds the levels of the known locations from the sheet: the rows are read, grouped by
// location and written into the existing Location objects, then Validate resolves the obstacles
// and places letters and keys. Locations are never created here; a name without a Location only
// gets a warning.
void Configuration::FetchLevels(RowSource& source, const engine::TemplateStore& templates) {
  const std::string range = googleSheetsSettings.levelsSheet + LevelsRange;
  const auto rows = source.GetRange(googleSheetsSettings.sheetId, range);
  // Both lists are emptied before the rows are checked, so a failed read leaves them empty. The
  // obstacle ranges go too, so GetObstacleRangeSettings has to run after this method for its
  // result to last.
  obstacleRangeSettings.clear();
  levelSettings.clear();
  if (!rows) throw ImportError(fmt::format("The levels sheet \"{0}\" has no rows!", range));

  for (const TableRow& row : *rows) {
    try {
      levelSettings.push_back(ReadLevelRow(row));
    } catch (const ImportError& error) {
      engine::Log::Error("{0} {1} {2}", row.size() > 0 ? row[0] : std::string(),
                         row.size() > 1 ? row[1] : std::string(), error.what());
      // The first bad row ends the reading, but the import goes on with the rows above it. A
      // location named only further down then counts as absent and is erased below.
      break;
    }
  }

  // Names are kept once each, in order of first appearance. The tutorial is left out, so its clue
  // and level data are not overwritten from the sheet.
  std::vector<std::string> names;
  for (const LevelSettings& settings : levelSettings) {
    if (settings.location == Location::TutorialId) continue;
    if (std::find(names.begin(), names.end(), settings.location) == names.end()) {
      names.push_back(settings.location);
    }
  }

  // This tests all rows, the tutorial's included, so the tutorial too survives only if a row names
  // it.
  std::erase_if(locations, [&](const Location& location) {
    return std::none_of(levelSettings.begin(), levelSettings.end(),
                        [&](const LevelSettings& s) { return s.location == location.id; });
  });

  for (const std::string& name : names) {
    auto location = std::find_if(locations.begin(), locations.end(),
                                 [&](const Location& l) { return l.id == name; });
    if (location == locations.end()) {
      engine::Log::Warning("Location {0} not found!", name);
      continue;
    }
    // The pointers stay valid because levelSettings is not changed while they are in use.
    std::vector<const LevelSettings*> rowsOfLocation;
    for (const LevelSettings& settings : levelSettings) {
      if (settings.location == name) rowsOfLocation.push_back(&settings);
    }
    std::string clue;
    // The clue word is joined from the clue cells in row order: "la" and "ser" give "LASER".
    for (const LevelSettings* settings : rowsOfLocation) clue += settings->clue;
    location->clue = Upper(std::move(clue));
    // Levels are cut or added at the end instead of being rebuilt, so those that remain keep their
    // other settings; only data is overwritten below.
    if (location->levels.size() > rowsOfLocation.size()) {
      location->levels.resize(rowsOfLocation.size());
    }
    while (location->levels.size() < rowsOfLocation.size()) {
      Level level;
      level.time = 30;
      location->levels.push_back(std::move(level));
    }
    for (std::size_t i = 0; i < rowsOfLocation.size(); ++i) {
      location->levels[i].data = rowsOfLocation[i]->obstacles;
    }
  }

  Validate(templates);
}

// Turns each level's id text into obstacles with template references, then deals the letters of
// each clue word out to the levels. It can be run again on the same data, because old letters are
// cleared first.
void Configuration::FixLinks(const engine::TemplateStore& templates) {
  engine::Log::Info("Fix links");
  for (Location& location : locations) {
    for (std::size_t l = 0; l < location.levels.size(); ++l) {
      Level& level = location.levels[l];
      const std::vector<std::string> ids = SplitIds(level.data);
      // Resizing keeps the obstacles already there, with their key flags, so SetLocationKeys can
      // find an earlier placement still complete.
      level.obstacles.resize(ids.size());
      for (std::size_t k = 0; k < ids.size(); ++k) {
        const ObstacleId id = ObstacleId::Parse(ids[k]);
        if (!id.number) {
          // The level is counted from 1 here and the obstacle from 0, whereas the warning in
          // Validate counts levels from 0.
          engine::Log::Error("Location: {0} Level: {1} obstacle: {2} data:{3}", location.title,
                             l + 1, k, id.numberText);
          continue;
        }
        const std::string path = id.ResourcePath();
        // An unknown template becomes an empty reference, which Validate reports later.
        level.obstacles[k].prefab =
            templates.Has(path) ? engine::TemplateRef{path} : engine::TemplateRef{};
      }
    }
  }

  // Both loops start at 1: the first location takes no part in the clue letters and keeps what its
  // obstacles hold.
  for (std::size_t i = 1; i < locations.size(); ++i) {
    for (Level& level : locations[i].levels) {
      for (Obstacle& obstacle : level.obstacles) obstacle.clue.clear();
    }
  }

  for (std::size_t i = 1; i < locations.size(); ++i) {
    Location& location = locations[i];
    std::vector<std::string> letters = Letters(location.clue);
    Extensions::Shuffle(letters);
    for (std::size_t j = 0; j < location.levels.size(); ++j) {
      // Each level needs a letter of its own. "LASER" with six levels throws at j = 5, reported as
      // level 6, after five levels have received theirs; surplus letters are simply not used.
      if (j >= letters.size()) {
        throw ImportError(fmt::format(
            "Location: {0} Level: {1}: no clue letter left, the clue word \"{2}\" has {3} "
            "letters for {4} levels!",
            location.title, j + 1, location.clue, letters.size(), location.levels.size()));
      }
      Level& level = location.levels[j];
      // The letter sits on the last obstacle, so a level with a single obstacle has no room for a
      // bonus key.
      if (!level.obstacles.empty()) level.obstacles.back().clue = letters[j];
    }
  }
}

void Configuration::SetLocationKeys() {
  engine::Log::Info("Set location keys");
  for (Location& location : locations) {
    int keys = 0;
    for (const Level& level : location.levels) {
      keys += static_cast<int>(std::count_if(level.obstacles.begin(), level.obstacles.end(),
                                             [](const Obstacle& o) { return o.key; }));
    }
    // Keys are dealt again only when the count is off, so a complete placement survives another
    // run.
    if (keys != locationKeysCount) SetLocationKeys(&location);
  }
}

// Gives randomly chosen levels one key each, on a random obstacle without a clue letter. Old keys
// are removed first, so the early return for too few levels leaves the location with none.
void Configuration::SetLocationKeys(Location* location) {
  if (location == nullptr || location->levels.empty()) return;
  for (Level& level : location->levels) {
    for (Obstacle& obstacle : level.obstacles) obstacle.key = false;
  }
  // A negative count would turn into a huge unsigned number, so it is raised to 0 before the cast.
  const auto wanted = static_cast<std::size_t>(std::max(locationKeysCount, 0));
  if (location->levels.size() < wanted && location->id != Location::TutorialId) {
    engine::Log::Warning("Location {0} has not enough levels to add bonus keys.", location->id);
    return;
  }
  std::vector<Level*> levels;
  for (Level& level : location->levels) levels.push_back(&level);
  Extensions::Shuffle(levels);
  // Shuffling and then cutting picks distinct levels: with five levels and a count of 3, three
  // different ones get a key. A tutorial with fewer levels than keys gets one key per level.
  levels.resize(std::min(levels.size(), wanted));
  for (Level* level : levels) {
    std::vector<Obstacle*> free;
    for (Obstacle& obstacle : level->obstacles) {
      if (obstacle.clue.empty()) free.push_back(&obstacle);
    }
    if (free.empty()) {
      // The pointer's distance from the start of the vector recovers the level's index, counted
      // from 0, which the shuffle has hidden.
      const auto position = static_cast<std::size_t>(level - location->levels.data());
      throw ImportError(fmt::format(
          "Location {0} level: {1}: every obstacle carries a clue letter, no place for a bonus "
          "key!",
          location->id, position));
    }
    Extensions::Shuffle(free);
    free.front()->key = true;
  }
}

// FixLinks must come first, because key placement avoids the obstacles that carry its letters.
// Either step may throw; missing templates found afterwards only cause warnings.
void Configuration::Validate(const engine::TemplateStore& templates) {
  engine::Log::Info("Validate");
  FixLinks(templates);
  SetLocationKeys();
  for (std::size_t n = 0; n < locations.size(); ++n) {
    const Location& location = locations[n];
    const std::string where = fmt::format("Location: {0}({1}) ", location.id, n + 1);
    if (location.levels.empty()) {
      engine::Log::Warning("Location: {0}({1}) levels empty!", location.id, n + 1);
      continue;
    }
    for (std::size_t m = 0; m < location.levels.size(); ++m) {
      const Level& level = location.levels[m];
      for (const Obstacle& obstacle : level.obstacles) {
        if (!obstacle.prefab.Empty() && templates.Has(obstacle.prefab.path)) continue;
        engine::Log::Warning("{0}{1}", where,
                             fmt::format("level: {0} obstacle: {1} not found!", m,
                                         level.GetObstacleId(obstacle).value_or(std::string())));
      }
    }
  }
}

// Unlike FetchLevels, a bad row stops the whole import with an exception. The entries read before
// it stay in the list without the lower limit applied at the end.
void Configuration::GetObstacleRangeSettings(RowSource& source) {
  const std::string range = googleSheetsSettings.obstacleRangesSheet + RangesRange;
  const auto rows = source.GetRange(googleSheetsSettings.sheetId, range);
  obstacleRangeSettings.clear();
  if (!rows) throw ImportError(fmt::format("The obstacle range sheet \"{0}\" has no rows!", range));
  for (std::size_t r = 0; r < rows->size(); ++r) {
    const TableRow& row = (*rows)[r];
    ObstacleRangeSettings entry;
    try {
      entry.id = Cell(row, 0, "A");
      const std::string& minText = Cell(row, 1, "B");
      const std::string& maxText = Cell(row, 2, "C");
      const auto min = ParseDecimalNumber(minText);
      const auto max = ParseDecimalNumber(maxText);
      if (!min) throw ImportError(fmt::format("column B \"{0}\" is not a number", minText));
      if (!max) throw ImportError(fmt::format("column C \"{0}\" is not a number", maxText));
      entry.min = *min;
      entry.max = *max;
    } catch (const ImportError& error) {
      // Row 1 of the sheet is its header, so the first row read is sheet row 2.
      throw ImportError(fmt::format("Obstacle range row {0}: {1}", r + 2, error.what()));
    }
    obstacleRangeSettings.push_back(std::move(entry));
  }
  for (ObstacleRangeSettings& entry : obstacleRangeSettings) {
    // Neither bound may lie below 1: a row with 0.5 and 3 becomes 1 and 3.
    entry.min = std::max(entry.min, 1.f);
    entry.max = std::max(entry.max, 1.f);
  }
}

}  // namespace lightfoot
