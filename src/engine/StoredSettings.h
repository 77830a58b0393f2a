#pragma once

#include <map>
#include <string>
#include <variant>

namespace engine {

// The key-value store of integers and texts that survives restarts. Changes stay in memory until
// Save() writes them (atomically) to one JSON file in the data folder; the engine also saves when
// the app quits. A missing file is an empty store; an unreadable one is kept beside it as
// "<file>.corrupt", reported with a warning, and the store starts empty.
class StoredSettings {
 public:
  explicit StoredSettings(std::string filePath);

  int GetInt(const std::string& key, int defaultValue = 0) const;
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
  void SetInt(const std::string& key, int value);
  void SetString(const std::string& key, const std::string& value);
  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();

  // Writes the store to its file; logs an error and returns false when the write fails (the old
  // file stays as it was).
  bool Save();
  // Re-reads the file, dropping unsaved changes.
  void Load();

  const std::string& FilePath() const { return filePath_; }

 private:
  std::string filePath_;
  std::map<std::string, std::variant<int, std::string>> values_;
};

// The store of the running engine, for code that is not a component (content records that read a
// stored flag). The engine sets it when it starts and clears it when it ends; tests may set their
// own.
StoredSettings& CurrentSettings();
void SetCurrentSettings(StoredSettings* settings);

}  // namespace engine
