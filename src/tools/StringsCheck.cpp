/*
 * Checks the translation tables of a content folder against the English one and against the texts
 * the configuration shows. English is settled first, since every other table is compared with it;
 * then the remaining files are taken in name order, each read, matched to a language and compared.
 * Whatever makes a table unacceptable becomes a fault, and gaps or leftovers become notes. A fault
 * in one translation does not stop the others, but an unreadable English table ends the check.
 */
#include "tools/StringsCheck.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>

#include <fmt/format.h>

#include "engine/AtomicFile.h"

#include "util/Extensions.h"
#include "util/StringTable.h"
#include "util/Strings.h"

namespace lightfoot::tool {

namespace {

constexpr std::uintmax_t MaxTableBytes = 1024 * 1024;

bool ReadTable(const std::filesystem::path& path, StringTable& table, std::string& problem) {
  std::string text;
  if (engine::ReadFile(path.string(), &text, &problem, MaxTableBytes) != engine::ReadStatus::Ok) {
    return false;
  }
  return StringTable::Parse(text, table, problem);
}

std::string Joined(const std::vector<std::string>& items) {
  std::string out;
  for (const std::string& item : items) out += (out.empty() ? "" : ", ") + item;
  return out;
}

}  // namespace

// The set drops duplicates and leaves the texts sorted, and CheckStringTables needs that order for
// its binary search.
std::vector<std::string> ContentTexts(const Configuration& config) {
  std::set<std::string> texts(config.floatingMessages.begin(), config.floatingMessages.end());
  const auto hints = [&texts](const Configuration::Level& level) {
    for (const auto& obstacle : level.obstacles) {
      if (!obstacle.tutorialText.empty()) texts.insert(obstacle.tutorialText);
    }
  };
  for (const auto& level : config.tutorials) hints(level);
  for (const auto& location : config.locations) {
    // Tables must use the upper-case form as the key: a location with the id "cave" is looked up
    // as "CAVE".
    texts.insert(Extensions::Upper(location.id));
    for (const auto& level : location.levels) hints(level);
  }
  return {texts.begin(), texts.end()};
}

StringsReport CheckStringTables(const std::string& folder, const Configuration& config) {
  StringsReport report;
  const std::filesystem::path strings = std::filesystem::path(folder) / "strings";
  std::error_code error;
  // A folder without strings/ is no fault: the report comes back empty, with 0 languages.
  if (!std::filesystem::is_directory(strings, error)) return report;

  // The game's own table stands when the folder has no en.json.
  StringTable english = Strings::EnglishTable();
  const std::filesystem::path englishPath = strings / "en.json";
  std::string problem;
  if (std::filesystem::exists(englishPath, error)) {
    if (!ReadTable(englishPath, english, problem)) {
      report.faults.push_back(fmt::format("strings/en.json: {0}", problem));
      return report;
    }
    for (const auto& [key, text] : english.captions) {
      if (text.empty())
        report.faults.push_back(fmt::format("strings/en.json: \"{0}\" is empty", key));
    }
  }
  // Counts English even when it came from the game and not from a file.
  ++report.languages;

  const std::vector<std::string> shown = ContentTexts(config);
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(strings, error)) {
    if (entry.path().extension() == ".json" && entry.path() != englishPath) {
      files.push_back(entry.path());
    }
  }
  // Directory iteration has no set order; sorting keeps the report the same from run to run.
  std::sort(files.begin(), files.end());
  for (const std::filesystem::path& path : files) {
    const std::string name = "strings/" + path.filename().string();
    const std::string code = path.stem().string();
    // The file name without its extension is the language code, so "de.json" stands for "de". A
    // table with an unknown code is neither read nor counted.
    if (!Strings::HasLanguage(code)) {
      report.faults.push_back(fmt::format("{0}: the game has no language \"{1}\"", name, code));
      continue;
    }
    StringTable table;
    if (!ReadTable(path, table, problem)) {
      report.faults.push_back(fmt::format("{0}: {1}", name, problem));
      continue;
    }
    // Counted once it has been read, whatever faults the comparison below finds.
    ++report.languages;
    for (const std::string& fault : CheckTranslation(english, table)) {
      report.faults.push_back(fmt::format("{0}: {1}", name, fault));
    }
    const std::vector<std::string> missing = MissingCaptions(english, table);
    if (!missing.empty()) {
      report.notes.push_back(fmt::format("{0}: {1} captions shown in English: {2}", name,
                                         missing.size(), Joined(missing)));
    }
    std::vector<std::string> untranslated, unused;
    for (const std::string& text : shown) {
      if (!table.content.contains(text)) untranslated.push_back(text);
    }
    // The opposite direction: keys of the table that match no text of the content, such as one
    // left behind after a hint was reworded.
    for (const auto& [source, text] : table.content) {
      if (!std::binary_search(shown.begin(), shown.end(), source)) unused.push_back(source);
    }
    if (!untranslated.empty()) {
      report.notes.push_back(fmt::format("{0}: {1} content texts shown in English: {2}", name,
                                         untranslated.size(), Joined(untranslated)));
    }
    if (!unused.empty()) {
      report.notes.push_back(fmt::format("{0}: {1} content texts the content never shows: {2}",
                                         name, unused.size(), Joined(unused)));
    }
  }
  return report;
}

}  // namespace lightfoot::tool
