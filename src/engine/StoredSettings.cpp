/*
 * Keeps integers and texts in a map in memory and moves them to and from one JSON file. The
 * constructor calls Load(), which replaces the whole map; getters and setters touch only the map,
 * and Save() writes it out whole. Load() sets locked_ when the file could not be used in full and
 * no copy was put aside by KeepCopyOfFile(), and Save() then refuses to write. Code without a
 * store at hand reaches one through a process-wide pointer.
 */
#include "engine/StoredSettings.h"

#include <cstdint>
#include <filesystem>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/AtomicFile.h"
#include "engine/JsonText.h"
#include "engine/Log.h"
#include "engine/Notices.h"

namespace engine {
namespace {
// Not owned: whoever sets it keeps the store alive and sets null before the store goes away. Null
// selects the fallback below.
StoredSettings* currentSettings = nullptr;
}  // namespace

StoredSettings& CurrentSettings() {
  if (!currentSettings) {
    // Code run outside an engine (tools, some tests) gets an in-memory store that never saves.
    static StoredSettings fallback("");
    return fallback;
  }
  return *currentSettings;
}

void SetCurrentSettings(StoredSettings* settings) { currentSettings = settings; }

StoredSettings::StoredSettings(std::string filePath) : filePath_(std::move(filePath)) { Load(); }

int StoredSettings::GetInt(const std::string& key, int defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  // A key that holds a text counts as absent here; nothing is converted, so a stored "5" still
  // gives the default.
  if (const int* value = std::get_if<int>(&it->second)) return *value;
  return defaultValue;
}

std::string StoredSettings::GetString(const std::string& key,
                                      const std::string& defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  if (const std::string* value = std::get_if<std::string>(&it->second)) return *value;
  return defaultValue;
}

// Replaces a text under the same key too, so a key has one type at a time.
void StoredSettings::SetInt(const std::string& key, int value) { values_[key] = value; }

void StoredSettings::SetString(const std::string& key, const std::string& value) {
  values_[key] = value;
}

bool StoredSettings::HasKey(const std::string& key) const { return values_.contains(key); }

void StoredSettings::DeleteKey(const std::string& key) { values_.erase(key); }

void StoredSettings::DeleteAll() { values_.clear(); }

bool StoredSettings::Save() {
  if (locked_) return false;  // told once, when the file could not be read
  nlohmann::json json = nlohmann::json::object();
  for (const auto& [key, value] : values_) {
    if (const int* number = std::get_if<int>(&value)) {
      json[key] = *number;
    } else {
      json[key] = std::get<std::string>(value);
    }
  }
  std::error_code ignored;
  // A bare file name has an empty parent path, which cannot be created. The error is ignored
  // because the write below can still succeed and reports its own failure.
  std::filesystem::create_directories(std::filesystem::path(filePath_).parent_path(), ignored);
  std::string error;
  if (!WriteFileAtomically(filePath_, json.dump(2), &error)) {
    Log::Error("Failed to save settings! {0}", error);
    return false;
  }
  return true;
}

void StoredSettings::Load() {
  values_.clear();
  locked_ = false;
  if (filePath_.empty()) return;
  if (firstLoad_) {
    firstLoad_ = false;
    RemoveOrphanTemporaryFiles(filePath_);
  }
  std::string text;
  std::string error;
  const ReadStatus read = ReadFile(filePath_, &text, &error, MaxFileBytes);
  if (read == ReadStatus::Missing) return;
  if (read != ReadStatus::Ok) {
    // A file too large is still a file that can be kept aside; one that cannot be read, or a
    // folder or a pipe in its place, cannot, and is left alone.
    if (read == ReadStatus::Refused && !KeepCopyOfFile("it " + error).empty()) return;
    // Holds until the next Load() clears it, so a reload can unlock the store once the file is
    // readable.
    locked_ = true;
    Log::Error("Settings file {0} {1}; the settings are not saved in this run", filePath_, error);
    const std::string name = std::filesystem::path(filePath_).filename().string();
    Notices::Post(
        Notice{fmt::format("Your settings file {} {}; the game runs with default settings and "
                           "does not save them.",
                           name, error),
               "notice.settings_unreadable",
               {name, error}});
    return;
  }
  nlohmann::json json;
  // What cannot be kept aside is not written over either.
  if (!ParseJsonText(text, json, error)) {
    // With a copy made, the store stays empty but unlocked, so the next Save() may replace the
    // original.
    if (KeepCopyOfFile("it is unreadable: " + error).empty()) locked_ = true;
    return;
  }
  if (!json.is_object()) {
    if (KeepCopyOfFile("it is unreadable: not a JSON object").empty()) locked_ = true;
    return;
  }
  std::string skipped;
  for (const auto& [key, value] : json.items()) {
    // The parser keeps non-negative integers as unsigned, so -5 is taken here and 5 by the next
    // branch. Without the unsigned test, 18446744073709551615 would convert to -1 and pass the
    // range check. 3000000000 is above the int maximum of 2147483647, fails both branches and is
    // skipped.
    if (value.is_number_integer() && !value.is_number_unsigned() &&
        value.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
        value.get<std::int64_t>() <= std::numeric_limits<int>::max()) {
      values_[key] = value.get<int>();
    } else if (value.is_number_unsigned() &&
               value.get<std::uint64_t>() <=
                   static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
      values_[key] = static_cast<int>(value.get<std::uint64_t>());
    } else if (value.is_string()) {
      values_[key] = value.get<std::string>();
    } else {
      Log::Warning("Ignoring setting {0}: it is neither an integer nor a text", key);
      skipped += skipped.empty() ? key : ", " + key;
    }
  }
  // The next save would drop the values that were skipped.
  if (!skipped.empty() && KeepCopyOfFile("unreadable values: " + skipped).empty()) locked_ = true;
}

std::string StoredSettings::KeepCopyOfFile(const std::string& why) {
  // With an error_code, exists() does not throw: a failed check gives false and counts as no file.
  // The empty result then makes Load() lock the store.
  std::error_code missing;
  if (filePath_.empty() || !std::filesystem::exists(filePath_, missing)) return {};
  std::string error;
  const std::string copy = KeepCopy(filePath_, "corrupt", &error);
  if (copy.empty()) {
    Log::Error("Settings file {0} could not be kept ({1}): {2}", filePath_, why, error);
    return {};
  }
  Log::Warning("Settings file {0}: {1}; kept a copy as {2}", filePath_, why, copy);
  const std::string name = std::filesystem::path(copy).filename().string();
  Notices::Post(Notice{
      fmt::format("Your settings could not be used as they were; a copy is kept as {}.", name),
      "notice.settings_kept",
      {name}});
  return copy;
}

}  // namespace engine
