#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Component.h"

namespace lightfoot {

class Configuration;

// The player's progress: one record kept in memory, loaded from "gameData.json" in the data folder
// at start, brought in line with the current content, and written back at the moments the game
// chooses (after loading, on focus loss, on skin changes, on level completion). It also guards the
// stored settings with a version number.
class GameData : public engine::ComponentOf<GameData> {
 public:
  struct Skin {
    std::optional<std::string> id;
    bool unlocked = false;
    bool explored = false;
    int watchedAds = 0;
  };

  struct Location {
    struct Level {
      bool completed = false;
    };
    std::optional<std::string> id;
    std::vector<Level> levels;

    int CompletedLevelsCount() const;
  };

  // The saved record. Serialised compactly, every field under its own name in this order, unset
  // texts as null; that text is the file format and must not change.
  struct Data {
    int version = 0;
    std::optional<std::string> location;
    int level = 0;
    bool completeTutorial = false;
    int bonusKeys = 0;
    int money = 0;
    std::optional<std::string> skin;
    bool locationBonus = false;
    std::optional<std::string> bestCase;
    int bestCaseType = 0;
    int bestCaseValue = 0;
    std::optional<std::string> bestCaseItem;
    int trialSkinLevelsCount = 0;
    std::vector<Skin> skins;
    std::vector<Location> locations;

    // Completed levels over every location, the tutorial included.
    int CompletedLevelsCount() const;

    std::string ToJson() const;
    // Throws on malformed JSON or a value of the wrong type; absent fields keep their defaults.
    static Data FromJson(const std::string& text);
  };

  static constexpr const char* FileName = "gameData.json";
  static constexpr const char* CorruptSuffix = ".corrupt";

  int version = 1;       // format version of the progress file
  int prefsVersion = 1;  // version of the stored settings

  GameData() = default;
  GameData(const GameData& other)
      : ComponentOf<GameData>(other), version(other.version), prefsVersion(other.prefsVersion) {}

  Data& Progress() { return *progress_; }
  const Data& Progress() const { return *progress_; }
  void SetProgress(Data data) { progress_ = std::move(data); }
  bool HasProgress() const { return progress_.has_value(); }

  // Stored-settings version check, load (with migration and save), crash key.
  void Initialize(const Configuration& config);
  void Load();
  // Writes the record atomically; an error is logged as a warning and the old file stays.
  bool Save();
  void UpdateDataToGameContent();

  Location* GetLocation(const std::string& id);
  Location::Level* GetLevel(const std::string& location, int level);
  // Completed levels over every location except "tutorial".
  int CompletedLevelsCount() const;
  Skin* GetSkin(const std::string& id);
  void ExploreSkin(const std::string& id);
  void UnlockSkin(const std::string& id);

  void OnAppFocus(bool focused) override;

  // The full path of the progress file (recomputed from the data folder each time).
  std::string Path() const;

 private:
  Data NewRecord() const;
  void Migrate();

  std::optional<Data> progress_;
  const Configuration* config_ = nullptr;
};

}  // namespace lightfoot
