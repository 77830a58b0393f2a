/*
 * Loads, repairs, saves and answers questions about the player's progress. Initialize takes the
 * content and checks the stored settings, then Load reads the main file, or failing that the
 * level-completion copy, as a candidate that becomes the live record only when it passes every
 * check. Migration fits the record to the content and sets aside locations the content lacks; Save
 * joins them to the text again. Initialize must run before the queries are useful, since without a
 * record they return null or zero.
 */
#include "save/GameData.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include <fmt/format.h>

#include "engine/App.h"
#include "engine/AtomicFile.h"
#include "engine/Fields.h"
#include "engine/Log.h"
#include "engine/Notices.h"
#include "engine/StoredSettings.h"

#include "content/Configuration.h"
#include "services/FirebaseManager.h"

namespace lightfoot {

namespace {

std::string FileNameOf(const std::string& path) {
  return std::filesystem::path(path).filename().string();
}

}  // namespace

// ---- Life cycle

std::string GameData::Path() const {
  return (std::filesystem::path(engine::App::DataPath()) / FileName).string();
}

std::string GameData::TempPath() const {
  return (std::filesystem::path(engine::App::DataPath()) / TempFileName).string();
}

// The version must be stamped here: a default record has version 0, and the next load would refuse
// the file written from it.
GameData::Data GameData::NewRecord() const {
  Data data;
  data.version = version;
  return data;
}

void GameData::Initialize(const Configuration& config) {
  // Only the address is kept, so the configuration must outlive this component. It has to be set
  // before Load, which skips migration without it.
  config_ = &config;
  // Temporary files of saves cut short by a kill would otherwise pile up.
  engine::RemoveOrphanTemporaryFiles(Path());
  engine::RemoveOrphanTemporaryFiles(TempPath());
  engine::StoredSettings& settings = engine::CurrentSettings();
  // A store without the key reads as 0 and so also counts as a mismatch, which is how a first run
  // gets its version number.
  if (settings.GetInt("prefsVersion", 0) != prefsVersion) {
    // Every answer goes: keep what the file held first.
    if (!settings.IsEmpty()) settings.KeepCopyOfFile("prefs version changed");
    settings.DeleteAll();
    settings.SetInt("prefsVersion", prefsVersion);
    settings.Save();
    engine::Log::Warning("Force clear prefs!");
  }
  Load();
  FirebaseManager::SetCustomKey("gameData_version", std::to_string(version));
}

// Reads, parses, checks the version and migrates, stopping at the first failure with the reason in
// `problem`. The live record is not touched. `exists` stays true on a failure, which tells Load
// that there is a file worth copying.
GameData::Candidate GameData::ReadCandidate(const std::string& path, bool logProblems) {
  Candidate candidate;
  std::error_code ignored;
  candidate.exists = std::filesystem::exists(path, ignored);
  if (!candidate.exists) return candidate;
  std::string text;
  if (!engine::ReadWholeFile(path, &text)) {
    candidate.problem = "cannot read " + path;
    if (logProblems) engine::Log::Warning("Failed to load game data! {0}", candidate.problem);
    return candidate;
  }
  if (!Data::Read(text, candidate.data, candidate.problem)) {
    if (logProblems) engine::Log::Warning("Failed to load game data! {0}", candidate.problem);
    return candidate;
  }
  // The match must be exact, so a higher version is refused as well as a lower one. A file without
  // a version reads as 0.
  if (candidate.data.version != version) {
    candidate.problem = fmt::format("version {} instead of {}", candidate.data.version, version);
    if (logProblems) engine::Log::Warning("Force clear game data!");
    return candidate;
  }
  // Migrating the candidate here shows a failure while the file on disk is still unchanged, so
  // Load can copy it and turn to the other file.
  if (config_) {
    try {
      Migrate(candidate.data, candidate.retired);
    } catch (const std::exception& error) {
      candidate.problem = error.what();
      if (logProblems) {
        engine::Log::Warning("Failed to update saved game data with content! {0} {1}", error.what(),
                             "(in the migration of the progress record)");
      }
      return candidate;
    }
  }
  candidate.usable = true;
  return candidate;
}

void GameData::KeepCopyOf(const std::string& path, const std::string& why) {
  std::string error;
  const std::string copy = engine::KeepCopy(path, CorruptTag, &error);
  if (copy.empty()) {
    engine::Log::Error("Cannot keep a copy of the game data {0} ({1}): {2}", path, why, error);
    engine::Notices::Post("Your progress could not be read, and no copy of it could be kept.");
    return;
  }
  keptCopies_.push_back(copy);
  engine::Log::Warning("Kept the game data that could not be used ({0}) as {1}", why, copy);
  // The player sees just the file name; the log line above has the full path.
  engine::Notices::Post(fmt::format(
      "Your progress could not be used as it was; a copy is kept as {}.", FileNameOf(copy)));
}

void GameData::Load() {
  const std::string path = Path();
  Candidate save = ReadCandidate(path, true);
  // Migration has already reduced the locations to those of the content, so a saved location not
  // found here is one the content lacks.
  const bool unknownLocation = save.usable && config_ && save.data.location &&
                               !GetLocationIn(save.data, *save.data.location);
  // A usable save with an unknown location is copied too: migration has reset its level to 0, and
  // the Save at the end of Load overwrites the file.
  if (save.exists && (!save.usable || unknownLocation)) {
    if (unknownLocation) {
      engine::Log::Warning(
          "The saved location {0} is not in the content; play goes on from the "
          "first location",
          *save.data.location);
    }
    KeepCopyOf(path, save.usable ? "unknown location " + *save.data.location : save.problem);
  }
  if (save.usable) {
    progress_ = std::move(save.data);
    retired_ = std::move(save.retired);
  } else {
    // The level-completion copy holds the progress of one level earlier, better than none.
    Candidate earlier = ReadCandidate(TempPath(), false);
    // Problems with this copy are not logged, since it is only a fallback and may simply not
    // exist.
    if (earlier.usable) {
      engine::Log::Warning("Recovered game data from {0}", TempPath());
      progress_ = std::move(earlier.data);
      retired_ = std::move(earlier.retired);
    } else {
      // Also the path of a first run, when neither file exists.
      progress_ = NewRecord();
      retired_.clear();
    }
  }
  // A new record gets its locations and skins here. For a candidate that was already migrated this
  // changes nothing further, as its records now match the content.
  UpdateDataToGameContent();
  Save();
}

bool GameData::Save() {
  if (!progress_) return false;
  std::string text;
  if (retired_.empty()) {
    text = progress_->ToJson();
  } else {
    // The retired records are added to a temporary copy, so the live record keeps only content
    // locations. With three content locations and one retired, the file holds four; the next load
    // sets the fourth aside again.
    Data withRetired = *progress_;
    withRetired.locations.insert(withRetired.locations.end(), retired_.begin(), retired_.end());
    text = withRetired.ToJson();
  }
  std::string error;
  if (!engine::WriteFileAtomically(Path(), text, &error)) {
    engine::Log::Warning("Cannot save game data! {0}", error);
    engine::Notices::Post(engine::UnwritableDataFolderNotice);
    return false;
  }
  return true;
}

void GameData::OnAppFocus(bool focused) {
  // Gaining focus also calls this, but only losing it saves. Before a record is loaded there is
  // nothing to write.
  if (!focused && progress_) Save();
}

void GameData::OnAppPause(bool paused) {
  if (paused && progress_) Save();
}

void GameData::OnAppQuit() {
  if (progress_) Save();
}

// ---- Migration

void GameData::UpdateDataToGameContent() {
  if (!progress_ || !config_) return;
  try {
    Migrate(*progress_, retired_);
  } catch (const std::exception& error) {
    engine::Log::Warning("Failed to update saved game data with content! {0} {1}", error.what(),
                         "(in the migration of the progress record to the content)");
    // A bare record has no location or skin records, which every query expects; running the
    // migration on it once more fills it from the content.
    progress_ = NewRecord();
    try {
      Migrate(*progress_, retired_);
    } catch (const std::exception& again) {
      engine::Log::Error("Failed to update saved game data with content! {0} {1}", again.what(),
                         "(fresh record)");
    }
  }
}

// Rebuilds the locations in content order, carrying saved records over by id. With content A, B, C
// and saved C, X, A, the result is A, a new B, C, and X goes to `retired`. After a throw `data`
// may be partly emptied, so the caller must discard it.
void GameData::Migrate(Data& data, std::vector<Location>& retired) const {
  const auto& contentLocations = config_->locations;
  // 1. Every record finds its content location by id; a second record with one id cannot be told
  //    apart from the first, and records the content has no place for are kept aside.
  std::vector<Location> ordered(contentLocations.size());
  std::vector<bool> found(contentLocations.size(), false);
  std::vector<Location> unmatched;
  for (Location& record : data.locations) {
    // The list size stands for "no match". A record without an id skips the search and is set
    // aside with the unmatched ones.
    std::size_t index = contentLocations.size();
    for (std::size_t i = 0; record.id && i < contentLocations.size(); ++i) {
      if (contentLocations[i].id == *record.id) index = i;
    }
    if (index == contentLocations.size()) {
      unmatched.push_back(std::move(record));
      continue;
    }
    if (found[index]) throw std::runtime_error("two records for location " + *record.id);
    found[index] = true;
    ordered[index] = std::move(record);
  }
  // 2. A record for every content location that has none (a retired one that is back returns).
  for (std::size_t i = 0; i < contentLocations.size(); ++i) {
    if (found[i]) continue;
    auto back = std::find_if(retired.begin(), retired.end(), [&](const Location& record) {
      return record.id && *record.id == contentLocations[i].id;
    });
    if (back != retired.end()) {
      // The returning record brings its completed levels with it, and is erased from the retired
      // list so that Save does not write it twice.
      ordered[i] = std::move(*back);
      retired.erase(back);
    } else {
      ordered[i].id = contentLocations[i].id;
    }
  }
  // 3. Level counts follow the content location of the same id.
  for (std::size_t i = 0; i < contentLocations.size(); ++i) {
    // New levels start uncompleted and surplus ones are dropped from the end: 10 saved levels
    // against 12 in the content gain two, against 8 lose the last two.
    ordered[i].levels.resize(contentLocations[i].levels.size());
  }
  // 4. Content order; the others stay in the file.
  data.locations = std::move(ordered);
  // Added only after step 2 has searched the retired list, so that search sees just records set
  // aside earlier.
  for (Location& record : unmatched) retired.push_back(std::move(record));
  // 5. The saved level within its location.
  if (const Location* current = data.location ? GetLocationIn(data, *data.location) : nullptr) {
    const int last = static_cast<int>(current->levels.size()) - 1;
    // With 5 levels the last index is 4, so a saved 7 becomes 4. A location without levels gives
    // last = -1, and the outer max keeps the result at 0.
    if (data.level > last) data.level = std::max(last, 0);
  } else {
    data.level = 0;
  }
  // 6. A record for every content skin.
  for (const auto& skin : config_->skins) {
    // Skins are only ever added; saved ones the content no longer has keep their place and state.
    const bool known = std::any_of(data.skins.begin(), data.skins.end(), [&](const Skin& record) {
      return record.id && *record.id == skin.id;
    });
    if (!known) {
      Skin record;
      record.id = skin.id;
      data.skins.push_back(std::move(record));
    }
  }
  // 7. The first skin is always owned.
  if (!data.skins.empty()) data.skins.front().unlocked = true;
}

const GameData::Location* GameData::GetLocationIn(const Data& data, const std::string& id) {
  for (const Location& location : data.locations) {
    if (location.id && *location.id == id) return &location;
  }
  return nullptr;
}

// ---- Queries

GameData::Location* GameData::GetLocation(const std::string& id) {
  // The returned pointer refers into the live record, so do not hold it across a load or
  // migration, which replaces the list.
  if (!progress_) return nullptr;
  for (Location& location : progress_->locations) {
    if (location.id && *location.id == id) return &location;
  }
  return nullptr;
}

GameData::Location::Level* GameData::GetLevel(const std::string& location, int level) {
  Location* record = GetLocation(location);
  // Levels count from 0: with 5 levels, 0 to 4 are valid. Anything else is logged and gives null,
  // so callers must check the result.
  if (!record || level < 0 || level >= static_cast<int>(record->levels.size())) {
    engine::Log::Error("GameData Cannot get level! location: {0} level: {1}", location, level);
    return nullptr;
  }
  return &record->levels[static_cast<size_t>(level)];
}

int GameData::CompletedLevelsCount() const {
  if (!progress_) return 0;
  int count = 0;
  for (const Location& location : progress_->locations) {
    // The tutorial is skipped here, unlike in the record's own count of the same name.
    if (location.id && *location.id == "tutorial") continue;
    count += location.CompletedLevelsCount();
  }
  return count;
}

GameData::Skin* GameData::GetSkin(const std::string& id) {
  if (!progress_) return nullptr;
  for (Skin& skin : progress_->skins) {
    if (skin.id && *skin.id == id) return &skin;
  }
  return nullptr;
}

void GameData::ExploreSkin(const std::string& id) {
  if (Skin* skin = GetSkin(id)) skin->explored = true;
  Save();
}

void GameData::UnlockSkin(const std::string& id) {
  if (Skin* skin = GetSkin(id)) {
    skin->unlocked = true;
    // Unlocking also marks the skin as explored, so no separate ExploreSkin call is needed.
    skin->explored = true;
  }
  // The save runs even when the id is unknown, in which case the record is written unchanged.
  Save();
}

}  // namespace lightfoot
