#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>

namespace engine {

// The key-value store of integers and texts that survives restarts. Changes stay in memory until
// Save() writes them (atomically) to one JSON file in the data folder; the engine also saves when
// the app quits. A missing file is an empty store. A file that cannot be used as it is (not JSON,
// too deep, a value that is neither an integer nor a text) is copied to "<file>.corrupt-<UTC time>"
// (never reusing a name) before anything can overwrite it, reported in the log and to the player,
// and the values that could be read are kept. A file that cannot be read at all (another owner,
// no read permission, a folder or a named pipe in its place) and so cannot be copied either is
// never written over: the store starts empty, the player is told, and Save() writes nothing in
// this run, so the next start that can read the file has every value. Temporary files of saves cut
// short are removed when the store is first read.
class StoredSettings {
 public:
  explicit StoredSettings(std::string filePath);

  int GetInt(const std::string& key, int defaultValue = 0) const;
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
  void SetInt(const std::string& key, int value);
  void SetString(const std::string& key, const std::string& value);
  bool HasKey(const std::string& key) const;
  bool IsEmpty() const { return values_.empty(); }
  void DeleteKey(const std::string& key);
  void DeleteAll();

  // Writes the store to its file; logs an error and returns false when the write fails (the old
  // file stays as it was).
  bool Save();
  // Re-reads the file, dropping unsaved changes.
  void Load();
  // Copies the file aside as "<file>.corrupt-<UTC time>" before a change that drops what it holds;
  // `why` goes to the log. Returns the copy's path, empty when there was no file or no copy.
  std::string KeepCopyOfFile(const std::string& why);

  const std::string& FilePath() const { return filePath_; }
  // The file is there but could not be read or kept, so nothing is written to it in this run.
  bool IsLocked() const { return locked_; }

  // Settings files are small; anything larger is not one.
  static constexpr std::uintmax_t MaxFileBytes = 4u * 1024 * 1024;

 private:
  std::string filePath_;
  bool firstLoad_ = true;
  bool locked_ = false;
  std::map<std::string, std::variant<int, std::string>> values_;
};

// The store of the running engine, for code that is not a component (content records that read a
// stored flag). The engine sets it when it starts and clears it when it ends; tests may set their
// own.
StoredSettings& CurrentSettings();
void SetCurrentSettings(StoredSettings* settings);

}  // namespace engine
