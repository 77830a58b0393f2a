#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"

namespace engine {
template <class T>
class FieldTable;
}  // namespace engine

namespace lightfoot {

class Configuration;

// The player's progress: one record kept in memory, loaded from "gameData.json" in the data folder
// at start, brought in line with the current content, and written back at the moments the game
// chooses (after loading, on focus loss, on skin changes, on level completion). It also guards the
// stored settings with a version number.
//
// What the player has earned is never replaced without a copy: when the file cannot be used as it
// is (unreadable, another or no version, a location the content lacks, a failed migration) it is
// kept as "gameData.json.corrupt-<UTC time>" (never reusing a name), the player sees a notice,
// and the progress comes from the level-completion copy when that one can be used. Location
// records are matched to the content by id; records of locations the content no longer has stay
// in the file.
class GameData : public engine::ComponentOf<GameData> {
 public:
  struct Skin {
    std::optional<std::string> id;
    bool unlocked = false;
    bool explored = false;
    int watchedAds = 0;

    static void DescribeFields(engine::FieldTable<Skin>& table);
  };

  struct Location {
    struct Level {
      bool completed = false;

      static void DescribeFields(engine::FieldTable<Level>& table);
    };
    std::optional<std::string> id;
    std::vector<Level> levels;

    int CompletedLevelsCount() const;

    static void DescribeFields(engine::FieldTable<Location>& table);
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
    // Throws on malformed JSON or a value of the wrong type; absent fields keep their defaults
    // and unknown ones are ignored (a newer game may have written them).
    static Data FromJson(const std::string& text);
    // The same without throwing: false with every problem in `error` ("money: expected a
    // number, got a string").
    static bool Read(const std::string& text, Data& data, std::string& error);

    static void DescribeFields(engine::FieldTable<Data>& table);
  };

  static constexpr const char* FileName = "gameData.json";
  // The copy the game manager writes before a level completion (with a byte-order mark).
  static constexpr const char* TempFileName = "tempGameData.json";
  // Copies of files that could not be used are "<file>.corrupt-<UTC time>".
  static constexpr const char* CorruptSuffix = ".corrupt";
  static constexpr const char* CorruptTag = "corrupt";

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
  // Writes the record (and the kept records of locations the content lacks) atomically; an error
  // is logged as a warning and the old file stays.
  bool Save();
  void UpdateDataToGameContent();

  Location* GetLocation(const std::string& id);
  Location::Level* GetLevel(const std::string& location, int level);
  // Completed levels over every location except "tutorial".
  int CompletedLevelsCount() const;
  Skin* GetSkin(const std::string& id);
  void ExploreSkin(const std::string& id);
  void UnlockSkin(const std::string& id);

  // Losing focus saves. So do a pause and the quit: a desktop window that is closed, or a page
  // that is reloaded or hidden, may never lose focus first, and the coins and level won since
  // the last save would be lost.
  void OnAppFocus(bool focused) override;
  void OnAppPause(bool paused) override;
  void OnAppQuit() override;

  // The full path of the progress file (recomputed from the data folder each time).
  std::string Path() const;
  std::string TempPath() const;

  // Records of locations the content does not have (kept for the file, not used by the game).
  const std::vector<Location>& RetiredLocations() const { return retired_; }
  // The copies kept of files that could not be used, in this run.
  const std::vector<std::string>& KeptCopies() const { return keptCopies_; }

 private:
  // One file read as a candidate for the progress.
  struct Candidate {
    bool exists = false;
    bool usable = false;
    Data data;
    std::vector<Location> retired;
    std::string problem;  // why it cannot be used, for the log
  };

  Data NewRecord() const;
  Candidate ReadCandidate(const std::string& path, bool logProblems);
  // Brings `data` in line with the content; throws when it cannot. Records of locations the
  // content lacks move to `retired`.
  void Migrate(Data& data, std::vector<Location>& retired) const;
  void KeepCopyOf(const std::string& path, const std::string& why);
  static const Location* GetLocationIn(const Data& data, const std::string& id);

  std::optional<Data> progress_;
  std::vector<Location> retired_;
  std::vector<std::string> keptCopies_;
  const Configuration* config_ = nullptr;
};

}  // namespace lightfoot
