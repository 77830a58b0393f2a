#include "save/GameData.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "engine/App.h"
#include "engine/AtomicFile.h"
#include "engine/Log.h"
#include "engine/StoredSettings.h"

#include "content/Configuration.h"
#include "services/FirebaseManager.h"

namespace lightfoot {

namespace {

using Json = nlohmann::ordered_json;

Json Text(const std::optional<std::string>& value) { return value ? Json(*value) : Json(nullptr); }

// Absent keys keep the default; null is an unset text; anything else must be the right type.
void ReadText(const Json& object, const char* key, std::optional<std::string>& value) {
  auto it = object.find(key);
  if (it == object.end()) return;
  if (it->is_null()) {
    value.reset();
  } else {
    value = it->get<std::string>();
  }
}

template <typename T>
void ReadValue(const Json& object, const char* key, T& value) {
  auto it = object.find(key);
  if (it == object.end()) return;
  if constexpr (std::is_same_v<T, bool>) {
    if (!it->is_boolean()) throw std::runtime_error(fmt::format("\"{}\" is not a boolean", key));
  } else {
    if (!it->is_number_integer()) {
      throw std::runtime_error(fmt::format("\"{}\" is not an integer", key));
    }
  }
  value = it->get<T>();
}

const Json& ArrayOrEmpty(const Json& object, const char* key) {
  static const Json empty = Json::array();
  auto it = object.find(key);
  if (it == object.end() || it->is_null()) return empty;
  if (!it->is_array()) throw std::runtime_error(fmt::format("\"{}\" is not an array", key));
  return *it;
}

void RequireObject(const Json& json, const char* what) {
  if (!json.is_object()) throw std::runtime_error(fmt::format("{} is not an object", what));
}

// Reads a file that may start with a UTF-8 byte-order mark (the level-completion copy has one).
std::string StripByteOrderMark(std::string text) {
  if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
  return text;
}

}  // namespace

// ---- Records

int GameData::Location::CompletedLevelsCount() const {
  int count = 0;
  for (const Level& level : levels) count += level.completed ? 1 : 0;
  return count;
}

int GameData::Data::CompletedLevelsCount() const {
  int count = 0;
  for (const Location& record : locations) count += record.CompletedLevelsCount();
  return count;
}

std::string GameData::Data::ToJson() const {
  Json json = Json::object();
  json["version"] = version;
  json["location"] = Text(location);
  json["level"] = level;
  json["completeTutorial"] = completeTutorial;
  json["bonusKeys"] = bonusKeys;
  json["money"] = money;
  json["skin"] = Text(skin);
  json["locationBonus"] = locationBonus;
  json["bestCase"] = Text(bestCase);
  json["bestCaseType"] = bestCaseType;
  json["bestCaseValue"] = bestCaseValue;
  json["bestCaseItem"] = Text(bestCaseItem);
  json["trialSkinLevelsCount"] = trialSkinLevelsCount;
  Json skinList = Json::array();
  for (const Skin& entry : skins) {
    Json record = Json::object();
    record["id"] = Text(entry.id);
    record["unlocked"] = entry.unlocked;
    record["explored"] = entry.explored;
    record["watchedAds"] = entry.watchedAds;
    skinList.push_back(std::move(record));
  }
  json["skins"] = std::move(skinList);
  Json locationList = Json::array();
  for (const Location& entry : locations) {
    Json record = Json::object();
    record["id"] = Text(entry.id);
    Json levelList = Json::array();
    for (const Location::Level& levelRecord : entry.levels) {
      Json levelJson = Json::object();
      levelJson["completed"] = levelRecord.completed;
      levelList.push_back(std::move(levelJson));
    }
    record["levels"] = std::move(levelList);
    locationList.push_back(std::move(record));
  }
  json["locations"] = std::move(locationList);
  return json.dump();
}

GameData::Data GameData::Data::FromJson(const std::string& text) {
  const Json json = Json::parse(StripByteOrderMark(text));
  RequireObject(json, "the progress record");
  Data data;
  ReadValue(json, "version", data.version);
  ReadText(json, "location", data.location);
  ReadValue(json, "level", data.level);
  ReadValue(json, "completeTutorial", data.completeTutorial);
  ReadValue(json, "bonusKeys", data.bonusKeys);
  ReadValue(json, "money", data.money);
  ReadText(json, "skin", data.skin);
  ReadValue(json, "locationBonus", data.locationBonus);
  ReadText(json, "bestCase", data.bestCase);
  ReadValue(json, "bestCaseType", data.bestCaseType);
  ReadValue(json, "bestCaseValue", data.bestCaseValue);
  ReadText(json, "bestCaseItem", data.bestCaseItem);
  ReadValue(json, "trialSkinLevelsCount", data.trialSkinLevelsCount);
  for (const Json& entry : ArrayOrEmpty(json, "skins")) {
    RequireObject(entry, "a skin record");
    Skin skin;
    ReadText(entry, "id", skin.id);
    ReadValue(entry, "unlocked", skin.unlocked);
    ReadValue(entry, "explored", skin.explored);
    ReadValue(entry, "watchedAds", skin.watchedAds);
    data.skins.push_back(std::move(skin));
  }
  for (const Json& entry : ArrayOrEmpty(json, "locations")) {
    RequireObject(entry, "a location record");
    Location location;
    ReadText(entry, "id", location.id);
    for (const Json& levelJson : ArrayOrEmpty(entry, "levels")) {
      RequireObject(levelJson, "a level record");
      Location::Level levelRecord;
      ReadValue(levelJson, "completed", levelRecord.completed);
      location.levels.push_back(levelRecord);
    }
    data.locations.push_back(std::move(location));
  }
  return data;
}

// ---- Life cycle

std::string GameData::Path() const {
  return (std::filesystem::path(engine::App::DataPath()) / FileName).string();
}

GameData::Data GameData::NewRecord() const {
  Data data;
  data.version = version;
  return data;
}

void GameData::Initialize(const Configuration& config) {
  config_ = &config;
  engine::StoredSettings& settings = engine::CurrentSettings();
  if (settings.GetInt("prefsVersion", 0) != prefsVersion) {
    settings.DeleteAll();
    settings.SetInt("prefsVersion", prefsVersion);
    settings.Save();
    engine::Log::Warning("Force clear prefs!");
  }
  Load();
  FirebaseManager::SetCustomKey("gameData_version", std::to_string(version));
}

void GameData::Load() {
  const std::string path = Path();
  std::error_code ignored;
  if (std::filesystem::exists(path, ignored)) {
    try {
      std::string text;
      if (!engine::ReadWholeFile(path, &text)) {
        throw std::runtime_error("cannot read " + path);
      }
      Data loaded = Data::FromJson(text);
      if (loaded.version != version) {
        progress_ = NewRecord();
        engine::Log::Warning("Force clear game data!");
      } else {
        progress_ = std::move(loaded);
      }
    } catch (const std::exception& error) {
      engine::Log::Warning("Failed to load game data! {0}", error.what());
      // The fresh record overwrites the file below: keep what the player had beside it.
      std::filesystem::copy_file(path, path + CorruptSuffix,
                                 std::filesystem::copy_options::overwrite_existing, ignored);
      progress_ = NewRecord();
    }
  } else {
    progress_ = NewRecord();
  }
  UpdateDataToGameContent();
  Save();
}

bool GameData::Save() {
  if (!progress_) return false;
  std::string error;
  if (!engine::WriteFileAtomically(Path(), progress_->ToJson(), &error)) {
    engine::Log::Warning("Cannot save game data! {0}", error);
    return false;
  }
  return true;
}

void GameData::OnAppFocus(bool focused) {
  if (!focused && progress_) Save();
}

// ---- Migration

void GameData::UpdateDataToGameContent() {
  if (!progress_ || !config_) return;
  try {
    Migrate();
  } catch (const std::exception& error) {
    engine::Log::Warning("Failed to update saved game data with content! {0} {1}", error.what(),
                         "(in the migration of the progress record to the content)");
    // A bare record has no location or skin records, which every query expects; running the
    // migration on it once more fills it from the content.
    progress_ = NewRecord();
    try {
      Migrate();
    } catch (const std::exception& again) {
      engine::Log::Error("Failed to update saved game data with content! {0} {1}", again.what(),
                         "(fresh record)");
    }
  }
}

void GameData::Migrate() {
  Data& data = *progress_;
  const auto& contentLocations = config_->locations;
  // 1. Drop surplus location records from the end.
  if (data.locations.size() > contentLocations.size())
    data.locations.resize(contentLocations.size());
  // 2. A record for every content location that has none.
  for (const auto& location : contentLocations) {
    if (!GetLocation(location.id)) {
      Location record;
      record.id = location.id;
      data.locations.push_back(std::move(record));
    }
  }
  // 3. Level counts, paired with the content by position.
  for (size_t i = 0; i < data.locations.size(); ++i) {
    const size_t count = contentLocations.at(i).levels.size();
    data.locations[i].levels.resize(count);
  }
  // 4. Content order.
  std::vector<Location> ordered;
  ordered.reserve(contentLocations.size());
  for (const auto& location : contentLocations) {
    Location* record = GetLocation(location.id);
    if (!record) throw std::runtime_error("no record for location " + location.id);
    ordered.push_back(*record);
  }
  data.locations = std::move(ordered);
  // 5. The saved level within its location.
  if (Location* current = data.location ? GetLocation(*data.location) : nullptr) {
    const int last = static_cast<int>(current->levels.size()) - 1;
    if (data.level > last) data.level = std::max(last, 0);
  } else {
    data.level = 0;
  }
  // 6. A record for every content skin.
  for (const auto& skin : config_->skins) {
    if (!GetSkin(skin.id)) {
      Skin record;
      record.id = skin.id;
      data.skins.push_back(std::move(record));
    }
  }
  // 7. The first skin is always owned.
  if (!data.skins.empty()) data.skins.front().unlocked = true;
}

// ---- Queries

GameData::Location* GameData::GetLocation(const std::string& id) {
  if (!progress_) return nullptr;
  for (Location& location : progress_->locations) {
    if (location.id && *location.id == id) return &location;
  }
  return nullptr;
}

GameData::Location::Level* GameData::GetLevel(const std::string& location, int level) {
  Location* record = GetLocation(location);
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
    skin->explored = true;
  }
  Save();
}

}  // namespace lightfoot
