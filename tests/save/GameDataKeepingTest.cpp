// What the player has earned survives files that cannot be read, spoiled saves and a kill at any
// moment: a file the game cannot read is never written over, the newest usable of the progress
// file and its two copies is the one played on, and every change reaches the disk within a
// second.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "engine/AtomicFile.h"
#include "engine/Notices.h"
#include "engine/StoredSettings.h"
#include "engine/Time.h"

#include "content/Configuration.h"
#include "save/GameData.h"
#include "support/EngineFixture.h"

namespace lightfoot {
namespace {

namespace fs = std::filesystem;

Configuration KeepingContent() {
  Configuration config;
  Configuration::Location location;
  location.id = "office";
  location.levels.resize(12);
  config.locations.push_back(location);
  Configuration::Skin skin;
  skin.id = "agent";
  config.skins.push_back(skin);
  return config;
}

// A save with `money` coins and the first `levels` levels completed.
std::string SaveText(int money, int levels) {
  std::string text = R"({"version":1,"location":"office","level":)" + std::to_string(levels) +
                     R"(,"money":)" + std::to_string(money) +
                     R"(,"locations":[{"id":"office","levels":[)";
  for (int i = 0; i < 12; ++i) {
    text += std::string(i ? "," : "") + (i < levels ? R"({"completed":true})" : "{}");
  }
  return text + "]}]}";
}

// Paths the read fault makes unreadable, as for a file of another owner.
std::vector<std::string> gUnreadable;
bool IsUnreadable(const std::string& path) {
  return std::find(gUnreadable.begin(), gUnreadable.end(), path) != gUnreadable.end();
}

class GameDataKeepingTest : public testsupport::EngineFixture {
 protected:
  GameDataKeepingTest() { engine::SetReadFaultForTesting(&IsUnreadable); }
  ~GameDataKeepingTest() override {
    engine::SetReadFaultForTesting(nullptr);
    gUnreadable.clear();
  }

  std::string PathOf(const char* name) const { return (dataDir_.Path() / name).string(); }
  std::string SavePath() const { return PathOf(GameData::FileName); }
  std::string LastGoodPath() const { return PathOf(GameData::LastGoodFileName); }
  std::string TempPath() const { return PathOf(GameData::TempFileName); }
  static void Write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }
  static std::string Read(const std::string& path) {
    std::string text;
    engine::ReadWholeFile(path, &text);
    return text;
  }
  // Sets a file's time of writing to `seconds` into the last hour, so tests can say which copy is
  // the newest.
  static void WrittenAt(const std::string& path, int seconds) {
    fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(1) +
                                  std::chrono::seconds(seconds));
  }
  GameData& Start() {
    config_ = KeepingContent();
    auto* object = Scene().CreateObject("GameData");
    GameData& data = *object->AddComponent<GameData>();
    data.Initialize(config_);
    return data;
  }

  Configuration config_;
};

// The files a start finds that it cannot read: nothing of them is written over in the run, the
// player is told, and the start after the file is readable again has all of it.
TEST_F(GameDataKeepingTest, AProgressFileThatCannotBeReadIsNeverWrittenOver) {
  struct Case {
    const char* name;
    bool unreadableCopies;  // the two copies cannot be read either (another owner for the folder)
  };
  for (const Case& c : {Case{"save alone", false}, Case{"save and its copies", true}}) {
    SCOPED_TRACE(c.name);
    MakeEngine();
    engine::Notices::Reset();
    for (const auto& path : {SavePath(), LastGoodPath(), TempPath()}) fs::remove(path);
    const std::string earned = SaveText(2129, 12);
    Write(SavePath(), earned);
    gUnreadable = {SavePath()};
    if (c.unreadableCopies) {
      // Taken at the start of the last completion, before the save that followed it.
      Write(TempPath(), SaveText(2100, 11));
      WrittenAt(TempPath(), 10);
      WrittenAt(SavePath(), 20);
      gUnreadable.push_back(TempPath());
    }

    GameData& data = Start();
    EXPECT_TRUE(data.IsSavingBlocked());
    EXPECT_EQ(data.Progress().money, 0);
    const auto notices = engine::Notices::Posted();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find("plays on without saving"), std::string::npos) << notices[0];
    EXPECT_NE(notices[0].find("Permission denied"), std::string::npos) << notices[0];
    // A run of play: coins, a completion, the quit.
    data.Progress().money = 30;
    data.SaveCompletionCopy();
    EXPECT_FALSE(data.Save());
    data.OnAppQuit();
    data.Flush();
    EXPECT_FALSE(fs::exists(LastGoodPath()));
    gUnreadable.clear();
    EXPECT_EQ(Read(SavePath()), earned);
    if (c.unreadableCopies) {
      EXPECT_EQ(Read(TempPath()), SaveText(2100, 11));
    }

    MakeEngine();
    GameData& later = Start();
    EXPECT_EQ(later.Progress().money, 2129);
    EXPECT_EQ(later.CompletedLevelsCount(), 12);
    EXPECT_FALSE(later.IsSavingBlocked());
  }
}

// A folder, a named pipe or a file far too large where the progress file should be: the start
// neither hangs nor replaces what is there.
TEST_F(GameDataKeepingTest, OddThingsInThePlaceOfTheProgressFileAreLeftAlone) {
  struct Case {
    const char* name;
    void (*make)(const std::string& path);
    bool blocked;  // nothing can be kept of it, so nothing is saved
  };
  const Case cases[] = {
      {"folder", [](const std::string& path) { fs::create_directory(path); }, true},
      {"named pipe", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); },
       true},
      {"50 MB file",
       [](const std::string& path) {
         std::ofstream out(path, std::ios::binary);
         out << std::string(50u * 1024 * 1024, ' ');
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MakeEngine();
    engine::Notices::Reset();
    fs::remove_all(SavePath());
    for (const auto& copy : testsupport::FilesStartingWith(SavePath() + ".corrupt-")) {
      fs::remove(copy);
    }
    c.make(SavePath());
    GameData& data = Start();
    EXPECT_EQ(data.IsSavingBlocked(), c.blocked);
    EXPECT_EQ(engine::Notices::Posted().size(), 1u);
    if (c.blocked) {
      EXPECT_FALSE(fs::is_regular_file(SavePath()));
    } else {
      // Kept aside whole, then replaced by a save of the fresh record.
      const auto copies = testsupport::FilesStartingWith(SavePath() + ".corrupt-");
      ASSERT_EQ(copies.size(), 1u);
      EXPECT_EQ(fs::file_size(copies[0]), 50u * 1024 * 1024);
      EXPECT_LT(fs::file_size(SavePath()), 4096u);
    }
  }
}

// With the progress file unusable, the game goes on from the newest usable copy; the completion
// copy, one completion behind, only when nothing newer can be used.
TEST_F(GameDataKeepingTest, RecoveryTakesTheNewestUsableOfTheSaveAndItsCopies) {
  struct Case {
    const char* name;
    std::string save, lastGood, completion;
    int saveAt, lastGoodAt, completionAt;  // times of writing
    int money;                             // what the start plays on with
    bool unreadableSave = false;
  };
  const std::string broken = R"({"version":1,"money":)";
  const std::vector<Case> cases = {
      {"spoiled save, good last-good copy", broken, SaveText(856, 7), SaveText(826, 6), 30, 30, 20,
       856},
      {"spoiled save and last-good copy", broken, broken, SaveText(826, 6), 30, 30, 20, 826},
      {"a save newer than its last-good copy", SaveText(900, 8), SaveText(856, 7), "", 40, 30, 0,
       900},
      {"a last-good copy newer than the save", SaveText(856, 7), SaveText(900, 8), "", 30, 40, 0,
       900},
      {"unreadable save, good last-good copy", SaveText(2129, 12), SaveText(2129, 12), "", 30, 30,
       0, 2129, true},
      {"no save at all, only a last-good copy", "", SaveText(50, 1), "", 0, 30, 0, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MakeEngine();
    engine::Notices::Reset();
    gUnreadable.clear();
    for (const auto& path : {SavePath(), LastGoodPath(), TempPath()}) fs::remove(path);
    const std::pair<const std::string*, std::string> files[] = {
        {&c.save, SavePath()}, {&c.lastGood, LastGoodPath()}, {&c.completion, TempPath()}};
    const int times[] = {c.saveAt, c.lastGoodAt, c.completionAt};
    for (int i = 0; i < 3; ++i) {
      if (files[i].first->empty()) continue;
      Write(files[i].second, *files[i].first);
      WrittenAt(files[i].second, times[i]);
    }
    if (c.unreadableSave) gUnreadable = {SavePath()};

    GameData& data = Start();
    gUnreadable.clear();
    EXPECT_EQ(data.Progress().money, c.money);
    EXPECT_FALSE(data.IsSavingBlocked());
    // What it goes on with is what both files now hold, except one that could not be read.
    GameData::Data reread;
    std::string error;
    ASSERT_TRUE(GameData::Data::Read(Read(LastGoodPath()), reread, error)) << error;
    EXPECT_EQ(reread.money, c.money);
    if (c.unreadableSave) {
      EXPECT_EQ(Read(SavePath()), c.save);
    } else {
      EXPECT_EQ(Read(SavePath()), Read(LastGoodPath()));
    }
  }
}

TEST_F(GameDataKeepingTest, EverySaveWritesTheSameTextToTheLastGoodCopy) {
  GameData& data = Start();
  data.Progress().money = 77;
  ASSERT_TRUE(data.Save());
  EXPECT_EQ(GameData::Data::FromJson(Read(LastGoodPath())).money, 77);
  EXPECT_EQ(Read(SavePath()), Read(LastGoodPath()));

  // The completion copy keeps the record as it was before the completion.
  data.SaveCompletionCopy();
  data.Progress().money = 99;
  data.SaveInBackground();
  data.Flush();
  EXPECT_EQ(GameData::Data::FromJson(Read(TempPath())).money, 77);
  EXPECT_EQ(GameData::Data::FromJson(Read(SavePath())).money, 99);
  EXPECT_EQ(GameData::Data::FromJson(Read(LastGoodPath())).money, 99);
}

// Completed atomic writes of the progress file, counted by the write listener.
int gProgressWrites = 0;
void CountProgressWrite(const std::string& path) {
  if (fs::path(path).filename() == GameData::FileName) ++gProgressWrites;
}

// A kill after any change loses at most the last second: every change of the record reaches the
// disk within a second without any save being asked for, and a burst of changes writes once.
TEST_F(GameDataKeepingTest, EveryChangeIsOnDiskWithinASecondAndABurstWritesOnce) {
  GameData& data = Start();
  gProgressWrites = 0;
  engine::SetAtomicWriteListener(&CountProgressWrite);
  struct Change {
    const char* name;
    void (*apply)(GameData::Data& record);
  };
  const Change changes[] = {
      {"money", [](GameData::Data& r) { r.money += 74; }},
      {"keys", [](GameData::Data& r) { r.bonusKeys += 1; }},
      {"level", [](GameData::Data& r) { r.level += 1; }},
      {"a completed level", [](GameData::Data& r) { r.locations[0].levels[3].completed = true; }},
      {"a skin", [](GameData::Data& r) { r.skins[0].watchedAds += 1; }},
      {"the location", [](GameData::Data& r) { r.location = "lab"; }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    const int before = gProgressWrites;
    change.apply(data.Progress());
    const std::string expected = data.Progress().ToJson();
    StepSeconds(1.f);
    data.Flush();
    EXPECT_EQ(Read(SavePath()), expected);
    EXPECT_EQ(gProgressWrites, before + 1);
  }

  // Ten changes over a third of a second, then quiet: one write.
  const int before = gProgressWrites;
  for (int i = 0; i < 10; ++i) {
    data.Progress().money += 1;
    Step(2);
  }
  StepSeconds(2.f);
  data.Flush();
  EXPECT_EQ(gProgressWrites, before + 1);
  EXPECT_EQ(GameData::Data::FromJson(Read(SavePath())).money, data.Progress().money);
  engine::SetAtomicWriteListener(nullptr);
}

// The stored settings hold the consent and rating answers and the trial skins played: they are
// cleared only for a real change of their version, never because they could not be read or
// carry no version.
TEST_F(GameDataKeepingTest, StoredSettingsAreClearedOnlyForAnotherVersion) {
  const std::string settingsPath = PathOf("settings.prefs.json");
  const std::string answers = R"({"consent": 1, "trial_skins": "Redmask", "rateApp": 1})";
  struct Case {
    const char* name;
    std::string text;
    bool unreadable;
    bool cleared;
  };
  const std::vector<Case> cases = {
      {"unreadable", answers, true, false},
      {"no version", answers, false, false},
      {"another version", R"({"prefsVersion": 7, "consent": 1, "trial_skins": "Redmask"})", false,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine_.reset();
    Write(settingsPath, c.text);
    gUnreadable.clear();
    if (c.unreadable) gUnreadable = {settingsPath};
    MakeEngine();
    log_.Clear();
    Start();
    EXPECT_EQ(log_.Contains("Force clear prefs!"), c.cleared);
    engine_.reset();  // the quit saves the settings
    gUnreadable.clear();
    if (c.unreadable) {
      EXPECT_EQ(Read(settingsPath), c.text);
    }
    MakeEngine();
    engine::StoredSettings& settings = engine::CurrentSettings();
    EXPECT_EQ(settings.GetInt("consent", -1), c.cleared ? -1 : 1);
    EXPECT_EQ(settings.GetString("trial_skins"), c.cleared ? "" : "Redmask");
  }
}

TEST_F(GameDataKeepingTest, TheFingerprintFollowsEveryField) {
  const GameData::Data base = GameData::Data::FromJson(SaveText(10, 2));
  const std::vector<std::pair<const char*, void (*)(GameData::Data&)>> edits = {
      {"version", [](GameData::Data& r) { r.version = 2; }},
      {"location", [](GameData::Data& r) { r.location.reset(); }},
      {"level", [](GameData::Data& r) { r.level = 3; }},
      {"completeTutorial", [](GameData::Data& r) { r.completeTutorial = true; }},
      {"bonusKeys", [](GameData::Data& r) { r.bonusKeys = 1; }},
      {"money", [](GameData::Data& r) { r.money = 11; }},
      {"skin", [](GameData::Data& r) { r.skin = ""; }},
      {"locationBonus", [](GameData::Data& r) { r.locationBonus = true; }},
      {"bestCase", [](GameData::Data& r) { r.bestCase = "Skin"; }},
      {"bestCaseType", [](GameData::Data& r) { r.bestCaseType = 1; }},
      {"bestCaseValue", [](GameData::Data& r) { r.bestCaseValue = 1; }},
      {"bestCaseItem", [](GameData::Data& r) { r.bestCaseItem = "agent"; }},
      {"trialSkinLevelsCount", [](GameData::Data& r) { r.trialSkinLevelsCount = 1; }},
      {"skins", [](GameData::Data& r) { r.skins.emplace_back(); }},
      {"locations", [](GameData::Data& r) { r.locations[0].levels[5].completed = true; }},
  };
  for (const auto& [field, edit] : edits) {
    GameData::Data changed = base;
    edit(changed);
    EXPECT_NE(changed.Fingerprint(), base.Fingerprint()) << field;
  }
}

}  // namespace
}  // namespace lightfoot
