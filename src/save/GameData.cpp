#include "save/GameData.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include <fmt/format.h>

#include "engine/App.h"
#include "engine/AsyncFileWriter.h"
#include "engine/AtomicFile.h"
#include "engine/Fields.h"
#include "engine/Log.h"
#include "engine/Notices.h"
#include "engine/StoredSettings.h"
#include "engine/Time.h"

#include "content/Configuration.h"
#include "services/FirebaseManager.h"

namespace lightfoot {

namespace {

std::string FileNameOf(const std::string& path) {
  return std::filesystem::path(path).filename().string();
}

// The completion copy is written with a byte-order mark; the reader skips it.
constexpr const char* ByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

// ---- Life cycle

GameData::GameData() = default;

GameData::GameData(const GameData& other)
    : ComponentOf<GameData>(other), version(other.version), prefsVersion(other.prefsVersion) {}

GameData::~GameData() = default;

std::string GameData::Path() const {
  return (std::filesystem::path(engine::App::DataPath()) / FileName).string();
}

std::string GameData::TempPath() const {
  return (std::filesystem::path(engine::App::DataPath()) / TempFileName).string();
}

std::string GameData::LastGoodPath() const {
  return (std::filesystem::path(engine::App::DataPath()) / LastGoodFileName).string();
}

// The version must be stamped here: a default record has version 0, and the next load would refuse
// the file written from it.
GameData::Data GameData::NewRecord() const {
  Data data;
  data.version = version;
  return data;
}

void GameData::Initialize(const Configuration& config) {
  config_ = &config;
  // Temporary files of saves cut short by a kill would otherwise pile up.
  for (const std::string& path : {Path(), TempPath(), LastGoodPath()}) {
    engine::RemoveOrphanTemporaryFiles(path);
  }
  CheckStoredSettingsVersion();
  Load();
  FirebaseManager::SetCustomKey("gameData_version", std::to_string(version));
}

void GameData::CheckStoredSettingsVersion() {
  engine::StoredSettings& settings = engine::CurrentSettings();
  // Settings that could not be read are not ours to clear: nothing is saved over them.
  if (settings.IsLocked() || settings.GetInt("prefsVersion", 0) == prefsVersion) return;
  if (!settings.HasKey("prefsVersion") && !settings.IsEmpty()) {
    // Answers stored without any version (the key lost, or written before the version was kept)
    // are kept: they were never of another version.
    engine::Log::Warning("Stored settings have no version; kept as version {0}", prefsVersion);
    settings.SetInt("prefsVersion", prefsVersion);
    settings.Save();
    return;
  }
  // Another version: every answer goes, once the file is kept aside. A file that cannot be
  // kept is not cleared.
  std::error_code ignored;
  const bool onDisk =
      !settings.FilePath().empty() && std::filesystem::exists(settings.FilePath(), ignored);
  if (onDisk && !settings.IsEmpty() && settings.KeepCopyOfFile("prefs version changed").empty()) {
    engine::Log::Error("Stored settings of another version could not be kept; they stay");
    return;
  }
  settings.DeleteAll();
  settings.SetInt("prefsVersion", prefsVersion);
  settings.Save();
  engine::Log::Warning("Force clear prefs!");
}

GameData::Candidate GameData::ReadCandidate(const std::string& path) {
  Candidate candidate;
  candidate.path = path;
  std::string text;
  std::string why;
  const engine::ReadStatus status = engine::ReadFile(path, &text, &why, MaxFileBytes);
  if (status == engine::ReadStatus::Missing) return candidate;
  candidate.exists = true;
  std::error_code ignored;
  const auto written = std::filesystem::last_write_time(path, ignored);
  candidate.writtenAt =
      std::chrono::duration_cast<std::chrono::nanoseconds>(written.time_since_epoch()).count();
  if (status != engine::ReadStatus::Ok) {
    candidate.problem = FileNameOf(path) + " " + why;
    return candidate;
  }
  candidate.read = true;
  if (!Data::Read(text, candidate.data, candidate.problem)) return candidate;
  if (candidate.data.version != version) {
    candidate.problem = fmt::format("version {} instead of {}", candidate.data.version, version);
    candidate.otherVersion = true;
    return candidate;
  }
  if (config_) {
    try {
      Migrate(candidate.data, candidate.retired);
    } catch (const std::exception& error) {
      candidate.problem = error.what();
      candidate.migrationFailed = true;
      return candidate;
    }
  }
  candidate.usable = true;
  return candidate;
}

bool GameData::KeepCopyOf(const std::string& path, const std::string& why, bool tellPlayer) {
  std::string error;
  const std::string copy = engine::KeepCopy(path, CorruptTag, &error);
  if (copy.empty()) {
    locked_.push_back(path);
    engine::Log::Error("Cannot keep a copy of the game data {0} ({1}): {2}; it is not written over",
                       path, why, error);
    return false;
  }
  keptCopies_.push_back(copy);
  engine::Log::Warning("Kept the game data that could not be used ({0}) as {1}", why, copy);
  if (tellPlayer) {
    engine::Notices::Post(
        engine::Notice{fmt::format("Your progress could not be used as it was; a copy is kept "
                                   "as {}.",
                                   FileNameOf(copy)),
                       "notice.progress_kept",
                       {FileNameOf(copy)}});
  }
  return true;
}

void GameData::Load() {
  Flush();
  locked_.clear();
  savingBlocked_ = false;
  Candidate save = ReadCandidate(Path());
  Candidate lastGood = ReadCandidate(LastGoodPath());
  Candidate completion = ReadCandidate(TempPath());

  // The save's own problems are the player's business; the copies' only the log's.
  if (save.exists && !save.usable) {
    if (save.migrationFailed) {
      engine::Log::Warning("Failed to update saved game data with content! {0} {1}", save.problem,
                           "(in the migration of the progress record)");
    } else if (save.otherVersion) {
      engine::Log::Warning("Force clear game data!");
    } else {
      engine::Log::Warning("Failed to load game data! {0}", save.problem);
    }
  }
  const bool unknownLocation = save.usable && config_ && save.data.location &&
                               !GetLocationIn(save.data, *save.data.location);
  if (unknownLocation) {
    engine::Log::Warning(
        "The saved location {0} is not in the content; play goes on from the first location",
        *save.data.location);
  }
  // Whatever cannot be used is kept aside before a save could write over it; what cannot be
  // kept is never written.
  if (save.exists && (!save.usable || unknownLocation)) {
    KeepCopyOf(save.path,
               unknownLocation ? "unknown location " + *save.data.location : save.problem, true);
  }
  for (Candidate* copy : {&lastGood, &completion}) {
    if (copy->exists && !copy->usable) KeepCopyOf(copy->path, copy->problem, false);
  }

  // The newest usable file; the progress file itself when a copy holds the same.
  Candidate* chosen = save.usable ? &save : nullptr;
  for (Candidate* copy : {&lastGood, &completion}) {
    if (!copy->usable) continue;
    if (chosen == &save && copy->data.ToJson() == save.data.ToJson()) continue;
    if (!chosen || copy->writtenAt > chosen->writtenAt) chosen = copy;
  }
  if (chosen) {
    if (chosen != &save) engine::Log::Warning("Recovered game data from {0}", chosen->path);
    progress_ = std::move(chosen->data);
    retired_ = std::move(chosen->retired);
  } else {
    progress_ = NewRecord();
    retired_.clear();
  }
  if (!MayWrite(Path()) && !chosen) {
    // Nothing of what the player has could be read: a new record saved anywhere would later
    // look newer than the progress file, so nothing is saved at all.
    savingBlocked_ = true;
    engine::Log::Error("The game data {0} cannot be read ({1}); nothing is saved in this run",
                       Path(), save.problem);
    engine::Notices::Post(
        engine::Notice{fmt::format("Your progress could not be read ({}); the game plays on "
                                   "without saving, and your progress is kept for when it "
                                   "can be read.",
                                   save.problem),
                       "notice.progress_unreadable",
                       {save.problem}});
  } else if (!MayWrite(Path())) {
    engine::Notices::Post(
        engine::Notice{fmt::format("Your progress file could not be read ({}); your progress "
                                   "comes from its copy and is saved beside it.",
                                   save.problem),
                       "notice.progress_from_copy",
                       {save.problem}});
  }
  UpdateDataToGameContent();
  Save();
}

bool GameData::MayWrite(const std::string& path) const {
  return !savingBlocked_ && std::find(locked_.begin(), locked_.end(), path) == locked_.end();
}

std::string GameData::SavedText() const {
  if (retired_.empty()) return progress_->ToJson();
  Data withRetired = *progress_;
  withRetired.locations.insert(withRetired.locations.end(), retired_.begin(), retired_.end());
  return withRetired.ToJson();
}

engine::AsyncFileWriter& GameData::Writer() {
  if (!writer_) writer_ = std::make_unique<engine::AsyncFileWriter>();
  return *writer_;
}

bool GameData::QueueSave(bool wait) {
  if (!progress_) return false;
  savedFingerprint_ = progress_->Fingerprint();
  changedFor_ = -1.f;
  const bool save = MayWrite(Path());
  const bool copy = MayWrite(LastGoodPath());
  if (!save && !copy) return false;
  const std::string text = SavedText();
  // The progress file first: a kill between the two leaves it the newer one.
  if (save) Writer().Write(Path(), text);
  if (copy) Writer().Write(LastGoodPath(), text);
  if (!wait) return true;
  Flush();
  bool written = true;
  for (const auto& failure : Writer().TakeFailures()) {
    engine::Log::Warning("Cannot save game data! {0}", failure.error);
    engine::Notices::Post(engine::Notice{
        engine::UnwritableDataFolderNotice, engine::UnwritableDataFolderNoticeKey, {}});
    // The copy alone counts when the progress file may not be written.
    if (failure.path == (save ? Path() : LastGoodPath())) written = false;
  }
  return written;
}

bool GameData::Save() { return QueueSave(true); }

void GameData::SaveInBackground() { QueueSave(false); }

void GameData::SaveCompletionCopy() {
  if (!progress_ || !MayWrite(TempPath())) return;
  Writer().Write(TempPath(), ByteOrderMark + progress_->ToJson());
}

void GameData::Flush() {
  if (writer_) writer_->Flush();
}

void GameData::ReportWriteFailures() {
  if (!writer_) return;
  for (const auto& failure : writer_->TakeFailures()) {
    engine::Log::Warning("Cannot save game data! {0}", failure.error);
    engine::Notices::Post(engine::Notice{
        engine::UnwritableDataFolderNotice, engine::UnwritableDataFolderNoticeKey, {}});
  }
}

bool GameData::ResetProgress(const std::string& tag, std::string* keptAs) {
  Flush();
  const std::string path = Path();
  std::error_code ec;
  if (std::filesystem::exists(path, ec)) {
    std::string error;
    const std::string copy = engine::KeepCopy(path, tag, &error);
    if (copy.empty()) {
      // Nothing is dropped that could not be kept.
      engine::Log::Error("Cannot keep a copy of the game data {0} before a reset: {1}", path,
                         error);
      return false;
    }
    if (keptAs) *keptAs = copy;
  }
  for (const std::string& file : {path, TempPath(), LastGoodPath()}) {
    std::filesystem::remove(file, ec);
  }
  Load();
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

void GameData::OnFrame() { SaveIfChanged(engine::Time::AppDeltaTime()); }

void GameData::SaveIfChanged(float seconds) {
  ReportWriteFailures();
  if (!progress_ || savingBlocked_) return;
  if (progress_->Fingerprint() == savedFingerprint_) {
    changedFor_ = -1.f;
    return;
  }
  changedFor_ = changedFor_ < 0.f ? 0.f : changedFor_ + seconds;
  if (changedFor_ >= SaveDelaySeconds) SaveInBackground();
}

void GameData::OnDestroy() { Flush(); }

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

void GameData::Migrate(Data& data, std::vector<Location>& retired) const {
  const auto& contentLocations = config_->locations;
  // 1. Every record finds its content location by id; a second record with one id cannot be told
  //    apart from the first, and records the content has no place for are kept aside.
  std::vector<Location> ordered(contentLocations.size());
  std::vector<bool> found(contentLocations.size(), false);
  std::vector<Location> unmatched;
  for (Location& record : data.locations) {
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
      ordered[i] = std::move(*back);
      retired.erase(back);
    } else {
      ordered[i].id = contentLocations[i].id;
    }
  }
  // 3. Level counts follow the content location of the same id.
  for (std::size_t i = 0; i < contentLocations.size(); ++i) {
    ordered[i].levels.resize(contentLocations[i].levels.size());
  }
  // 4. Content order; the others stay in the file.
  data.locations = std::move(ordered);
  for (Location& record : unmatched) retired.push_back(std::move(record));
  // 5. The saved level within its location.
  if (const Location* current = data.location ? GetLocationIn(data, *data.location) : nullptr) {
    const int last = static_cast<int>(current->levels.size()) - 1;
    if (data.level > last) data.level = std::max(last, 0);
  } else {
    data.level = 0;
  }
  // 6. A record for every content skin.
  for (const auto& skin : config_->skins) {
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
  // 8. Stars belong to completed levels only, and the daily's week to real days.
  for (Location& record : data.locations) {
    for (Location::Level& entry : record.levels) {
      if (!entry.completed) entry.stars = 0;
    }
  }
  std::erase_if(data.daily.days, [](int day) { return day <= 0; });
  if (data.daily.days.size() > MaxDailyDays) {
    data.daily.days.erase(data.daily.days.begin(),
                          data.daily.days.end() - static_cast<std::ptrdiff_t>(MaxDailyDays));
  }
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
