// The cases a black-box run found losing what players earned, each as a row: hostile and odd
// files, a kill after a level, spoiled saves, the level-table import, replays, and content that
// passes the checks but cannot be played. Each row states what must hold.
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/AtomicFile.h"

#include "app/AutoPlayer.h"
#include "app/ReplayFile.h"
#include "support/GameProcess.h"
#include "support/PlayFixture.h"
#include "support/ShellQuote.h"
#include "support/TempDir.h"
#include "support/ToolRun.h"

namespace lightfoot {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Paths the read fault makes unreadable, as a file of another owner or with mode 000 is.
std::vector<std::string> gUnreadable;
bool Unreadable(const std::string& path) {
  return std::find(gUnreadable.begin(), gUnreadable.end(), path) != gUnreadable.end();
}

// What a player holds, as the game has it in memory or as a start finds it.
struct Holding {
  int money = 0;
  int level = 0;
  int completed = 0;
  bool operator==(const Holding&) const = default;
};
void PrintTo(const Holding& h, std::ostream* os) {
  *os << "money " << h.money << ", level " << h.level << ", " << h.completed << " completed";
}

class NothingEarnedIsLost : public PlayFixture {
 protected:
  NothingEarnedIsLost() { engine::SetReadFaultForTesting(&Unreadable); }
  ~NothingEarnedIsLost() override {
    engine::SetReadFaultForTesting(nullptr);
    gUnreadable.clear();
  }

  std::string PathOf(const char* name) const { return (dataDir_.Path() / name).string(); }
  // Ends the running game (which saves as a quit does) and its services' workers.
  void Stop() {
    Advertisement::Shutdown();
    FirebaseManager::Shutdown();
    engine_.reset();
  }
  // A data folder of a player past the tutorial, the first-run questions answered.
  void Prepare(const std::string& progress) {
    Stop();
    for (const auto& entry : fs::directory_iterator(dataDir_.Path())) fs::remove_all(entry.path());
    std::ofstream(PathOf(GameData::FileName)) << progress;
    std::ofstream(PathOf("settings.prefs.json"))
        << R"({"prefsVersion": 1, "terms": 1, "consent": 1, "trial_skins": "Redmask",)"
        << R"( "rateApp": 1})";
  }
  Holding Held() {
    return {scene.gameManager->Money(), scene.gameManager->Level(),
            scene.gameData->CompletedLevelsCount()};
  }
  // Starts the game on the data folder as it is and lets it reach its menus.
  Holding StartAgain() {
    Begin(true);
    for (int frame = 0; frame < 600 && scene.gameManager->State() != GameState::Start; ++frame) {
      Step();
    }
    Step(30);
    return Held();
  }
  // The bot plays `levels` levels; the run ends as a player's does, with the quit.
  void Play(int levels) {
    AutoPlayer* bot = Scene().CreateObject("Bot")->AddComponent<AutoPlayer>();
    bot->backend = &backend_;
    bot->startup = scene.startup;
    bot->levels = levels;
    bot->claimShare = 0.f;
    for (int frame = 0; frame < 20000 && !bot->IsDone(); frame += 30) Step(30);
    ASSERT_TRUE(bot->IsDone());
  }

  // Plays in a child process until `moment` holds, lets `seconds` of frames pass, and kills it
  // with SIGKILL there: no quit, no destructor, nothing flushed. Returns what the game held at the
  // moment, which the next start must have.
  Holding KilledAfter(const std::function<bool()>& moment, float seconds) {
    // The copy gets only the thread that forks: no worker of this process may be running.
    Stop();
    int channel[2];
    EXPECT_EQ(::pipe(channel), 0);
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(channel[0]);
      Begin(true);
      AutoPlayer* bot = Scene().CreateObject("Bot")->AddComponent<AutoPlayer>();
      bot->backend = &backend_;
      bot->startup = scene.startup;
      bot->levels = 3;
      bot->claimShare = 0.f;
      Holding held{-1, -1, -1};
      for (int frame = 0; frame < 20000; ++frame) {
        Step();
        if (scene.gameManager && scene.gameData->HasProgress() && moment()) {
          held = Held();
          break;
        }
      }
      // At the pace of a real game: the time the save may take is real time.
      for (int frame = 0; frame < static_cast<int>(seconds * 60.f); ++frame) {
        Step();
        ::usleep(1000000 / 60);
      }
      [[maybe_unused]] const auto sent = ::write(channel[1], &held, sizeof held);
      ::raise(SIGKILL);
    }
    ::close(channel[1]);
    Holding held{-1, -1, -1};
    EXPECT_EQ(::read(channel[0], &held, sizeof held), static_cast<ssize_t>(sizeof held));
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    return held;
  }
};

constexpr const char* Played =
    R"({"version":1,"location":"test","level":1,"completeTutorial":true,"money":2129,)"
    R"("bonusKeys":1,"locations":[{"id":"tutorial","levels":[{"completed":true}]},)"
    R"({"id":"test","levels":[{"completed":true},{},{}]}]})";
const Holding PlayedHolding{2129, 1, 1};  // the tutorial is not counted

// The progress a start finds after each hostile case: everything the player had, and nothing
// written over a file the game could not read.
TEST_F(NothingEarnedIsLost, ProgressSurvivesUnreadableSpoiledAndKilledRuns) {
  struct Case {
    const char* name;
    std::function<void()> run;
  };
  const Case cases[] = {
      {"coins near the largest count, a level played",
       [this] {
         std::string nearly = Played;
         nearly.replace(nearly.find("2129"), 4, "2147483640");  // a level pays more than 7
         std::ofstream(PathOf(GameData::FileName)) << nearly;
         Begin(true);
         Play(1);
         EXPECT_EQ(scene.gameManager->Money(), std::numeric_limits<int>::max());
         EXPECT_EQ(StartAgain().money, std::numeric_limits<int>::max());
       }},
      {"save and completion copy unreadable, a level played",
       [this] {
         std::ofstream(PathOf(GameData::TempFileName)) << Played;
         gUnreadable = {PathOf(GameData::FileName), PathOf(GameData::TempFileName)};
         Begin(true);
         Play(1);
         engine_.reset();  // the quit saves what it may
         gUnreadable.clear();
         EXPECT_EQ(ReadFile(PathOf(GameData::FileName)), Played);
         EXPECT_EQ(StartAgain(), PlayedHolding);
       }},
      {"settings unreadable",
       [this] {
         const std::string settings = ReadFile(PathOf("settings.prefs.json"));
         gUnreadable = {PathOf("settings.prefs.json")};
         Begin(true);
         Step(300);
         engine_.reset();
         gUnreadable.clear();
         EXPECT_EQ(ReadFile(PathOf("settings.prefs.json")), settings);
         StartAgain();
         EXPECT_EQ(engine::CurrentSettings().GetInt("consent", -1), 1);
         EXPECT_EQ(engine::CurrentSettings().GetString("trial_skins"), "Redmask");
         EXPECT_EQ(engine::CurrentSettings().GetInt("rateApp", -1), 1);
       }},
      {"save spoiled after two levels",
       [this] {
         Begin(true);
         Play(2);
         const Holding earned = Held();
         engine_.reset();
         std::ofstream(PathOf(GameData::FileName)) << R"({"version":1,"money":)";
         EXPECT_EQ(StartAgain(), earned);
       }},
      {"killed a second after the next level starts",
       [this] {
         const Holding earned = KilledAfter(
             [this] {
               return scene.gameManager->State() == GameState::Play &&
                      scene.gameManager->Level() == 2;
             },
             1.f);
         EXPECT_EQ(earned.completed, 2);
         EXPECT_GT(earned.money, 2129);
         EXPECT_EQ(StartAgain(), earned);
       }},
      {"killed a second after the coins of a level",
       [this] {
         const Holding earned =
             KilledAfter([this] { return scene.gameManager->Money() > 2129; }, 1.f);
         EXPECT_EQ(StartAgain().money, earned.money);
       }},
      {"killed a second after coins from the shop",
       [this] {
         const Holding earned = KilledAfter(
             [this] {
               if (scene.gameManager->State() != GameState::Start) return false;
               GameManager& manager = *scene.gameManager;
               manager.SetMoney(manager.Money() + manager.Config().shopAdReward);
               return true;
             },
             1.f);
         EXPECT_GE(earned.money, 2129 + 300);
         EXPECT_EQ(StartAgain().money, earned.money);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Prepare(Played);
    c.run();
  }
}

// A named pipe, a folder or a device where a file of the data folder should be: the game starts
// without hanging and leaves it as it is.
TEST_F(NothingEarnedIsLost, OddFilesNeitherHangTheStartNorAreReplaced) {
  struct Case {
    const char* file;
    const char* what;
    void (*make)(const std::string& path);
  };
  const Case cases[] = {
      {GameData::FileName, "named pipe",
       [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
      {"settings.prefs.json", "named pipe",
       [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
      {GameData::FileName, "folder", [](const std::string& p) { fs::create_directory(p); }},
      {GameData::FileName, "device",
       [](const std::string& p) { fs::create_symlink("/dev/zero", p); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " as a " + c.what);
    Prepare(Played);
    fs::remove(PathOf(c.file));
    c.make(PathOf(c.file));
    const auto kind = fs::symlink_status(PathOf(c.file)).type();
    Begin(true);
    for (int frame = 0; frame < 600 && scene.gameManager->State() != GameState::Start; ++frame) {
      Step();
    }
    EXPECT_EQ(scene.gameManager->State(), GameState::Start);
    engine_.reset();
    EXPECT_EQ(fs::symlink_status(PathOf(c.file)).type(), kind);
  }
}

// A copy of the fixture content with one change, for the tools.
class EditedContent {
 public:
  explicit EditedContent(const std::function<void(Json&)>& edit) {
    fs::copy(LF_TEST_FIXTURES "/content", dir_.Path() / "content", fs::copy_options::recursive);
    const std::string path = (dir_.Path() / "content/config.json").string();
    Json config = Json::parse(std::ifstream(path));
    edit(config);
    std::ofstream(path) << config.dump(2);
  }
  std::string Folder() const { return (dir_.Path() / "content").string(); }
  std::string Config() const { return Folder() + "/config.json"; }

 private:
  testsupport::TempDir dir_;
};

// Content that both checks used to accept and that then pays more than a count holds, or that
// nobody can finish: both refuse it now, naming the field.
TEST(NothingEarnedIsLostContent, BothChecksRefuseContentNobodyCanFinish) {
  struct Case {
    const char* name;
    std::function<void(Json&)> edit;
    const char* field;
  };
  const Case cases[] = {
      {"clue reward at the largest count",
       [](Json& c) { c["locations"][1]["levels"][0]["clueReward"] = 2147483647; }, "clueReward"},
      {"obstacle reward",
       [](Json& c) { c["locations"][1]["levels"][0]["obstacleReward"] = 268435455; },
       "obstacleReward"},
      {"reward multiplier of 1e9",
       [](Json& c) { c["obstacleRewardByLevel"]["keys"] = Json::parse("[[0, 1e9], [1e9, 1e9]]"); },
       "obstacleRewardByLevel"},
      {"no clue pickup", [](Json& c) { c["cluePrefab"] = nullptr; }, "cluePrefab"},
      {"a key as the clue", [](Json& c) { c["cluePrefab"] = "Pickups/Key"; }, "cluePrefab"},
      {"a key as the elevator", [](Json& c) { c["elevatorPrefab"] = "Pickups/Key"; },
       "elevatorPrefab"},
      {"no elevator ride", [](Json& c) { c["endLevelWithElevator"] = false; },
       "endLevelWithElevator"},
      {"a crawling game speed", [](Json& c) { c["gameSpeed"] = 1e-6; }, "gameSpeed"},
      {"a home far away", [](Json& c) { c["mainAnchor"] = Json::parse("[0, 1e30, 0]"); },
       "mainAnchor[1]"},
      {"no moves", [](Json& c) { c["playerMoves"] = Json::array(); }, "playerMoves"},
      {"a move without time", [](Json& c) { c["playerMoves"][0]["duration"] = 1e-30; }, "duration"},
      {"a million keys", [](Json& c) { c["locationKeysCount"] = 1000000; }, "locationKeysCount"},
      {"no keys", [](Json& c) { c["locationKeysCount"] = 0; }, "locationKeysCount"},
      {"fewer than no keys", [](Json& c) { c["locationKeysCount"] = -1; }, "locationKeysCount"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const EditedContent content(c.edit);
    const std::string named = "field \"" + std::string(c.field) + "\"";
    for (const char* command : {"check-content", "validate"}) {
      const auto run =
          testsupport::RunTool("--content " + testsupport::Quote(content.Folder()) + " " + command);
      EXPECT_EQ(run.exitCode, 1) << command << "\n" << run.output;
      EXPECT_NE(run.output.find(named), std::string::npos) << command << "\n" << run.output;
    }
  }
}

// Tables the import used to abort on, half-write or read without end: it exits 1, names the
// problem and leaves config.json and its backup as they were.
TEST(NothingEarnedIsLostContent, TheImportStopsOnEveryBadTableAndWritesNothing) {
  testsupport::TempDir dir;
  const std::string header = "mission,location,obstacles,obstaclesCount,clue\n";
  std::string millionRows = header;
  for (int i = 0; i < 1000000; ++i) millionRows += "1,test,S1,1,A\n";
  const std::string fifo = dir / "pipe.csv";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  struct Case {
    const char* name;
    std::string table;  // written to a file, unless `path` names one
    const char* says;
    std::string path = {};
  };
  const Case cases[] = {
      {"invalid UTF-8 in a cell", header + "T,tutorial,S1,1,\n1,test,S1,1,\xff\xfe\n", "not UTF-8"},
      {"a count that is not a number", header + "T,tutorial,S1,1,\n1,test,S1,four,A\n",
       "\"four\" is not an integer"},
      {"a million rows", millionRows, "is larger than 4 MiB"},
      {"endless zeros", "", "is a device", "/dev/zero"},
      {"a named pipe", "", "is a named pipe", fifo},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const EditedContent content([](Json&) {});
    const std::string before = testsupport::ReadFile(content.Config());
    std::string table = c.path;
    if (table.empty()) {
      table = dir / "levels.csv";
      std::ofstream(table, std::ios::binary) << c.table;
    }
    const auto run = testsupport::RunTool("--content " + testsupport::Quote(content.Folder()) +
                                          " import --levels " + testsupport::Quote(table));
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
    EXPECT_EQ(testsupport::ReadFile(content.Config()), before);
    EXPECT_FALSE(fs::exists(content.Config() + ".bak"));
  }
}

// A replay that claims to run for ever is refused at once; one whose run was killed leaves a
// folder that the next start removes.
TEST(NothingEarnedIsLostContent, ReplaysEndWithWhatTheyRecordedAndLeaveNoFolder) {
  testsupport::TempDir dir;
  const std::string endless = dir / "endless.jsonl";
  std::ofstream(endless)
      << R"({"lightfootReplay":1,"seed":7,"content":"","version":"","screen":[540,960],"files":{}})"
      << "\n{\"f\":0}\n{\"end\":2147483647}\n";
  const auto refused =
      testsupport::RunProcess(LF_GAME_PATH, "--headless --replay " + testsupport::Quote(endless));
  EXPECT_EQ(refused.exitCode, 2);
  EXPECT_NE(refused.err.find("the run ends at frame 2147483647"), std::string::npos) << refused.err;

  // A replay's run killed while it plays leaves its folder behind.
  const std::string killed = (fs::temp_directory_path() / "lightfoot-replay-k1lled").string();
  fs::create_directory(killed);
  std::ofstream(killed + "/" + ReplayScratchFolder::LockFileName) << "";
  const auto next = testsupport::RunProcess(
      LF_GAME_PATH, "--headless --frames 1 --data-dir " + testsupport::Quote(dir.Path().string()));
  EXPECT_EQ(next.exitCode, 0) << next.err;
  EXPECT_FALSE(fs::exists(killed));
}

}  // namespace
}  // namespace lightfoot
