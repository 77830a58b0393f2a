#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"

namespace engine {
class AsyncFileWriter;
}  // namespace engine

namespace engine {
template <class T>
class FieldTable;
}  // namespace engine

namespace lightfoot {

class Configuration;

// The player's progress: one record kept in memory, loaded from "gameData.json" in the data folder
// at start, brought in line with the current content, and written back: at once after loading, on
// focus loss, a pause, the quit and skin changes, and in the background within a second of any
// change of the record (money, keys, level, location, skins), a burst of changes written once.
// It also guards the stored settings with a version number.
//
// What the player has earned is never lost:
//  - every save writes the progress file and, after it, the last-good copy
//    "lastGoodGameData.json" (each atomically); the level-completion copy "tempGameData.json" is
//    taken at the start of each completion. At start the progress comes from the newest of the
//    three that can be used (by the time each was written), so a save spoiled after it was
//    written loses nothing.
//  - a file that cannot be used as it is (unreadable JSON, another or no version, a location the
//    content lacks, a failed migration, too large) is kept as "<file>.corrupt-<UTC time>" (never
//    reusing a name) before anything is written over it, and the player sees a notice.
//  - a file that cannot even be read, and so cannot be kept (another owner, no read permission, a
//    folder or a named pipe in its place), is never written over. When the progress file is such a
//    file and no copy can be used, the game plays on without saving at all and tells the player,
//    so the next start that can read it has everything.
// Location records are matched to the content by id; records of locations the content no longer
// has stay in the file.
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
      int stars = 0;  // the best stars of the level, 0 to 3; 0 while it is not completed

      static void DescribeFields(engine::FieldTable<Level>& table);
    };
    std::optional<std::string> id;
    std::vector<Level> levels;

    int CompletedLevelsCount() const;

    static void DescribeFields(engine::FieldTable<Location>& table);
  };

  // The endless run's record: the best score, the seed of that run, and the runs played.
  struct Endless {
    int best = 0;
    std::uint32_t bestSeed = 0;
    int runs = 0;

    static void DescribeFields(engine::FieldTable<Endless>& table);
  };

  // The daily challenge: the last day (days since 1970-01-01, UTC) whose bonus was paid (0:
  // none), the days in a row completed up to it and the longest such streak, and the days
  // completed lately (at most a week of them, oldest first).
  struct Daily {
    int lastDay = 0;
    int streak = 0;
    int bestStreak = 0;
    std::vector<int> days;

    static void DescribeFields(engine::FieldTable<Daily>& table);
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
    // Added with the modes; older files have none of these and read as their defaults.
    Endless endless;
    Daily daily;
    int coinsEarned = 0;    // every coin ever paid to the player
    int secondsPlayed = 0;  // seconds spent in levels and runs

    // Completed levels over every location, the tutorial included.
    int CompletedLevelsCount() const;

    std::string ToJson() const;
    // A hash of every field, to notice a change without writing the record out.
    std::uint64_t Fingerprint() const;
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
  // The same text as the progress file, written after it by every save.
  static constexpr const char* LastGoodFileName = "lastGoodGameData.json";
  // A progress file is a few kilobytes; anything this large is not one.
  static constexpr std::uintmax_t MaxFileBytes = 8u * 1024 * 1024;
  // How long a change of the record waits for more changes before it is written in the
  // background; with the write itself it reaches the disk well within a second.
  static constexpr float SaveDelaySeconds = 0.5f;
  // Copies of files that could not be used are "<file>.corrupt-<UTC time>".
  static constexpr const char* CorruptSuffix = ".corrupt";
  static constexpr const char* CorruptTag = "corrupt";
  // The daily challenge keeps this many of its days completed (the record screen's week).
  static constexpr std::size_t MaxDailyDays = 7;

  int version = 1;       // format version of the progress file
  int prefsVersion = 1;  // version of the stored settings

  GameData();
  GameData(const GameData& other);
  ~GameData() override;

  Data& Progress() { return *progress_; }
  const Data& Progress() const { return *progress_; }
  void SetProgress(Data data) { progress_ = std::move(data); }
  bool HasProgress() const { return progress_.has_value(); }

  // Stored-settings version check, load (with migration and save), crash key.
  void Initialize(const Configuration& config);
  void Load();
  // Writes the record (and the kept records of locations the content lacks) atomically to the
  // progress file and the last-good copy, and waits for it; an error is logged as a warning and
  // the old file stays. False when nothing could be written.
  bool Save();
  // The same without waiting: the text is made now and written by a worker (a frame that saves
  // pays only for the text). Failures are reported on a later frame.
  void SaveInBackground();
  // The level-completion copy of the record as it is now, written in the background.
  void SaveCompletionCopy();
  // Waits for every write queued in the background.
  void Flush();
  // Keeps the progress file as "<file>.<tag>-<UTC time>", removes it and its copies, and starts a
  // new record (the settings' reset). False, with nothing removed, when no copy could be kept.
  bool ResetProgress(const std::string& tag, std::string* keptAs);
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
  // Writes the record in the background once it has changed and SaveDelaySeconds have passed
  // (on the app's clock, which also runs while the game is held): SaveIfChanged with the frame's
  // time.
  void OnFrame() override;
  // One frame's look at the record, `seconds` after the last: a fingerprint, and the save when a
  // change has waited long enough.
  void SaveIfChanged(float seconds);
  void OnDestroy() override;

  // The full path of the progress file (recomputed from the data folder each time).
  std::string Path() const;
  std::string TempPath() const;
  std::string LastGoodPath() const;
  // No file is written in this run: the progress file could not be read and no copy could be
  // used (see the class comment).
  bool IsSavingBlocked() const { return savingBlocked_; }

  // Records of locations the content does not have (kept for the file, not used by the game).
  const std::vector<Location>& RetiredLocations() const { return retired_; }
  // The copies kept of files that could not be used, in this run.
  const std::vector<std::string>& KeptCopies() const { return keptCopies_; }

 private:
  // One file read as a candidate for the progress.
  struct Candidate {
    std::string path;
    bool exists = false;
    bool read = false;  // its bytes could be read (so they can be kept aside)
    bool usable = false;
    bool otherVersion = false;
    bool migrationFailed = false;
    Data data;
    std::vector<Location> retired;
    std::string problem;         // why it cannot be used, for the log
    std::int64_t writtenAt = 0;  // modification time, nanoseconds
  };

  Data NewRecord() const;
  Candidate ReadCandidate(const std::string& path);
  // Brings `data` in line with the content; throws when it cannot. Records of locations the
  // content lacks move to `retired`.
  void Migrate(Data& data, std::vector<Location>& retired) const;
  // Keeps `path` aside before it may be written over; a file that cannot be kept is locked.
  bool KeepCopyOf(const std::string& path, const std::string& why, bool tellPlayer);
  void CheckStoredSettingsVersion();
  std::string SavedText() const;
  // Queues (or writes) the record to every file that may be written; false when none may.
  bool QueueSave(bool wait);
  bool MayWrite(const std::string& path) const;
  void ReportWriteFailures();
  engine::AsyncFileWriter& Writer();
  static const Location* GetLocationIn(const Data& data, const std::string& id);

  std::optional<Data> progress_;
  std::vector<Location> retired_;
  std::vector<std::string> keptCopies_;
  std::vector<std::string> locked_;  // files that could not be read or kept: never written
  bool savingBlocked_ = false;
  std::uint64_t savedFingerprint_ = 0;
  float changedFor_ = -1.f;  // seconds the record has differed from the last save; -1 when not
  std::unique_ptr<engine::AsyncFileWriter> writer_;
  const Configuration* config_ = nullptr;
};

}  // namespace lightfoot
