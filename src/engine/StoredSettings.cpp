#include "engine/StoredSettings.h"

#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/AtomicFile.h"
#include "engine/Log.h"

namespace engine {
namespace {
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

void StoredSettings::SetInt(const std::string& key, int value) { values_[key] = value; }

void StoredSettings::SetString(const std::string& key, const std::string& value) {
  values_[key] = value;
}

bool StoredSettings::HasKey(const std::string& key) const { return values_.contains(key); }

void StoredSettings::DeleteKey(const std::string& key) { values_.erase(key); }

void StoredSettings::DeleteAll() { values_.clear(); }

bool StoredSettings::Save() {
  nlohmann::json json = nlohmann::json::object();
  for (const auto& [key, value] : values_) {
    if (const int* number = std::get_if<int>(&value)) {
      json[key] = *number;
    } else {
      json[key] = std::get<std::string>(value);
    }
  }
  std::error_code ignored;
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
  std::string text;
  if (!ReadWholeFile(filePath_, &text)) return;
  try {
    nlohmann::json json = nlohmann::json::parse(text);
    if (!json.is_object()) throw std::runtime_error("the settings file is not a JSON object");
    for (const auto& [key, value] : json.items()) {
      if (value.is_number_integer()) {
        values_[key] = value.get<int>();
      } else if (value.is_string()) {
        values_[key] = value.get<std::string>();
      } else {
        Log::Warning("Ignoring setting {0}: it is neither an integer nor a text", key);
      }
    }
  } catch (const std::exception& e) {
    values_.clear();
    std::string aside = filePath_ + ".corrupt";
    std::error_code ec;
    std::filesystem::rename(filePath_, aside, ec);
    Log::Warning("Settings file {0} is unreadable ({1}); kept it as {2} and started fresh",
                 filePath_, e.what(), aside);
  }
}

}  // namespace engine
