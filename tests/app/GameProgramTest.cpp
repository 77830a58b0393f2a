// The game program itself, run as a player or a script would run it: its command line, what it
// prints, and the data folder it leaves behind.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>

#include "services/LocalHttpServer.h"
#include "support/GameProcess.h"
#include "support/TempDir.h"

namespace {

using GameRun = testsupport::ProcessRun;
using testsupport::Quote;
using testsupport::ReadFile;

GameRun Game(const std::string& arguments) {
  return testsupport::RunProcess(LF_GAME_PATH, arguments);
}

TEST(GameProgram, VersionNamesTheProjectVersionAndTheCommit) {
  const GameRun run = Game("--version");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  std::smatch match;
  ASSERT_TRUE(std::regex_match(
      run.out, match, std::regex("lightfoot ([0-9.]+) \\(commit ([0-9a-f]{12}|unknown)\\)\n")))
      << run.out;
  EXPECT_EQ(match[1].str(), LF_PROJECT_VERSION);
  // Built from this repository's working tree, the commit is known.
  if (std::filesystem::exists(std::filesystem::path(LF_SOURCE_ROOT) / ".git")) {
    EXPECT_NE(match[2].str(), "unknown");
  }
}

// The options as the first word of their lines in a block of text, with any value glued to the
// name (`--autoplay[=wrong]`).
std::vector<std::string> OptionsListed(const std::string& text) {
  std::vector<std::string> found;
  const std::regex option(R"(^\s+(-h,)?(--[a-z-]+(\[=[a-z]+\])?))");
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    std::smatch match;
    if (std::regex_search(line, match, option)) found.push_back(match[2].str());
  }
  std::sort(found.begin(), found.end());
  return found;
}

TEST(GameProgram, HelpListsTheOptionsAsTheReadmeWritesThem) {
  const GameRun run = Game("--help");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  const std::string readme =
      ReadFile((std::filesystem::path(LF_SOURCE_ROOT) / "README.md").string());
  const std::size_t from = readme.find("## Command line");
  ASSERT_NE(from, std::string::npos);
  const std::size_t block = readme.find("```", from);
  const std::size_t end = readme.find("```", block + 3);
  ASSERT_NE(end, std::string::npos);
  const std::vector<std::string> help = OptionsListed(run.out);
  EXPECT_NE(std::find(help.begin(), help.end(), "--autoplay[=wrong]"), help.end()) << run.out;
  EXPECT_EQ(OptionsListed(readme.substr(block, end - block)), help) << run.out;
}

// The fixture content, a fresh data folder with the first-run questions answered, a fixed seed.
class GameRunTest : public ::testing::Test {
 protected:
  std::string Common() const {
    return "--seed 1 --content " + Quote(LF_TEST_FIXTURES "/content") + " --data-dir " +
           Quote(data_.Path().string());
  }
  std::string Log() const { return ReadFile(data_ / "lightfoot.log"); }
  testsupport::TempDir data_;
};

// The headless run of the fixture content reaches the start screen in this frame (the frame after
// the one whose loading bar is drawn full).
constexpr int StartFrame = 30;

TEST_F(GameRunTest, ConsoleShowsHowTheGameRunsAndTheLogFileHasTheGameStates) {
  const GameRun quiet = Game("--headless --frames " + std::to_string(StartFrame) + " " + Common());
  EXPECT_EQ(quiet.exitCode, 0) << quiet.err;
  EXPECT_EQ(quiet.out, "Running headless (seed 1).\n");
  EXPECT_EQ(quiet.err.find("[info]"), std::string::npos) << quiet.err;
  EXPECT_NE(Log().find("Game state: Start"), std::string::npos);

  const GameRun verbose =
      Game("--headless --frames " + std::to_string(StartFrame) + " --verbose " + Common());
  EXPECT_EQ(verbose.exitCode, 0) << verbose.err;
  EXPECT_NE(verbose.out.find("Running headless (seed 1).\n"), std::string::npos);
  EXPECT_NE(verbose.out.find("Game state: Start\n"), std::string::npos) << verbose.out;
}

// Fixed frames do not wait on wall time: with remote values that take a second and a half to
// arrive (as on a slow network or a loaded machine) the start screen comes in the same frame.
TEST_F(GameRunTest, HeadlessStartComesInTheSameFrameHoweverSlowTheServices) {
  testsupport::LocalHttpServer slow([](const std::string&) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    return testsupport::LocalHttpServer::Response("200 OK", R"({"swipe_helper": 12})");
  });
  std::ofstream(data_ / "settings.json")
      << R"({"remoteConfigSource": ")" << slow.Url("/values.json") << R"("})";
  const GameRun early =
      Game("--headless --frames " + std::to_string(StartFrame - 1) + " " + Common());
  EXPECT_EQ(early.exitCode, 0) << early.err;
  EXPECT_EQ(Log().find("Game state: Start"), std::string::npos) << "not a frame early";
  const GameRun run = Game("--headless --frames " + std::to_string(StartFrame) + " " + Common());
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(Log().find("Game state: Start"), std::string::npos) << Log();
  EXPECT_EQ(slow.Answered(), 2);
}

// The captions' language: the command line's for one run, else the player's stored choice, else
// the system's locale; where the content has no table for it, English, said once.
TEST_F(GameRunTest, CaptionsAreInTheChosenLanguageElseTheSystems) {
  struct Case {
    const char* stored;       // the stored setting "language"
    const char* environment;  // the system's locale
    const char* option;
    const char* content;
    const char* language;
  };
  const Case cases[] = {
      {"", "LANG=de_DE.UTF-8", "", LF_DATA_DIR, "de"},
      {"", "LC_ALL=pt_PT.UTF-8 LANG=de_DE.UTF-8", "", LF_DATA_DIR, "pt-BR"},
      {"ru", "LANG=de_DE.UTF-8", "", LF_DATA_DIR, "ru"},
      {"ru", "LANG=de_DE.UTF-8", "--language pseudo", LF_DATA_DIR, "pseudo"},
      {"", "LANG=ja_JP.UTF-8", "", LF_DATA_DIR, "en"},
      {"", "LANG=fr_FR.UTF-8", "", LF_TEST_FIXTURES "/content", "en"},  // no strings/ there
  };
  for (const Case& c : cases) {
    testsupport::TempDir data;
    nlohmann::json settings = {{"prefsVersion", 1}, {"terms", 1}, {"consent", 1}};
    if (*c.stored) settings["language"] = c.stored;
    std::ofstream(data / "settings.prefs.json") << settings.dump();
    const GameRun run = testsupport::RunProcess(LF_GAME_PATH,
                                                std::string("--headless --frames 2 --seed 1 ") +
                                                    c.option + " --content " + Quote(c.content) +
                                                    " --data-dir " + Quote(data.Path().string()),
                                                ".", c.environment);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const std::string log = ReadFile(data / "lightfoot.log");
    EXPECT_NE(log.find(std::string("Captions in ") + c.language + "\n"), std::string::npos)
        << c.environment << " " << c.option << "\n"
        << log;
  }
  // The one warning of a missing table, on the console too.
  const std::string missing = "Language fr: " LF_TEST_FIXTURES
                              "/content/strings/fr.json does not exist; the captions are "
                              "shown in English";
  const GameRun run = testsupport::RunProcess(LF_GAME_PATH, "--headless --frames 2 " + Common(),
                                              ".", "LANG=fr_FR.UTF-8");
  const std::string console = run.out + run.err;
  EXPECT_NE(console.find(missing), std::string::npos) << console;
  EXPECT_EQ(console.find(missing), console.rfind(missing)) << console;
}

// The bot plays the modes: one closing line per endless run or daily attempt.
TEST_F(GameRunTest, TheBotEndsEachModeRunWithItsLine) {
  // Wrong moves: each run ends at its first obstacle.
  const GameRun endless =
      Game("--headless --autoplay=wrong --mode endless --levels 2 --no-optional-ads " + Common());
  EXPECT_EQ(endless.exitCode, 0) << endless.err;
  const std::regex line(
      "endless run seed (\\d+): score (\\d+); obstacles passed (\\d+); [0-9.]+ min of play; "
      "ended by \\w+; continued no; best (\\d+); coins \\d+");
  std::vector<std::string> seeds;
  for (std::sregex_iterator it(endless.out.begin(), endless.out.end(), line), end; it != end;
       ++it) {
    seeds.push_back((*it)[1].str());
  }
  // The fixture's tutorial comes first (lost, and played again); then the runs of seeds 1 and 2.
  EXPECT_EQ(seeds, (std::vector<std::string>{"1", "2"})) << endless.out;

  const GameRun daily =
      Game("--headless --autoplay --mode daily --date 2027-01-15 --levels 2 " + Common());
  EXPECT_EQ(daily.exitCode, 0) << daily.err;
  EXPECT_NE(daily.out.find("daily 2027-01-15: complete; bonus 100 paid; streak 1 (best 1)"),
            std::string::npos)
      << daily.out;
  EXPECT_NE(daily.out.find("daily 2027-01-15: complete; bonus already paid; streak 1 (best 1)"),
            std::string::npos)
      << daily.out;
}

TEST_F(GameRunTest, AChallengeCodeOfAnotherVersionIsRefusedOnTheConsole) {
  const GameRun run = Game("--headless --frames 300 --challenge 0.0.1-3-0-4T71STZN " + Common());
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.err.find("Challenge code refused: This challenge comes from version 0.0.1"),
            std::string::npos)
      << run.err;
  const GameRun malformed = Game("--headless --frames 300 --challenge nonsense " + Common());
  EXPECT_NE(malformed.err.find("This is not a challenge code."), std::string::npos)
      << malformed.err;
  EXPECT_FALSE(Game("--headless --frames 1 --date 2027-02-30 " + Common()).exitCode == 0);
}

TEST_F(GameRunTest, BotLinesStayOnTheConsole) {
  const GameRun run = Game("--headless --autoplay --levels 2 " + Common());
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // The session's seconds follow the loading's real-time wait, so its line is read in parts.
  const std::string session = "session: story not complete; ";
  const std::size_t sessionAt = run.out.find(session);
  ASSERT_NE(sessionAt, std::string::npos) << run.out;
  EXPECT_EQ(run.out.substr(0, sessionAt),
            "Running headless (seed 1).\n"
            "location tutorial level 1: complete; reward 20; frames 325; obstacles passed 2; "
            "swipes correct 2, praised 0\n"
            "location test level 1: complete; reward 35; frames 427; obstacles passed 3; "
            "swipes correct 3, praised 0\n"
            // 20 + 35 and a money booster of 50 on the second level
            "economy: money earned 105, spent 0, left 105; keys collected 1; cases opened 0; ads "
            "shown: interstitial 0, rewarded 0, rewarded earned 0; claims 0; skins bought 0; "
            "skins unlocked 0\n");
  EXPECT_NE(run.out.find("attempts 2 (0 on gift levels), complete 2, failed 0 (clue 0); "
                         "correct swipes 5, praised 0 (0 %)\n",
                         sessionAt),
            std::string::npos)
      << run.out;
  EXPECT_NE(Log().find("Game state: Play"), std::string::npos);
}

// The coins of the last level are paid after its completion was saved; quitting saves them, and
// the level the player moved on to, so a closed game starts where it was left.
TEST_F(GameRunTest, QuittingKeepsTheCoinsAndTheLevelWonSinceTheLastSave) {
  const GameRun run = Game("--headless --autoplay --levels 2 " + Common());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto saved = nlohmann::json::parse(ReadFile(data_ / "gameData.json"));
  EXPECT_EQ(saved["money"], 105);  // the rewards 20 and 35 and a money booster of 50
  EXPECT_EQ(saved["location"], "test");
  EXPECT_EQ(saved["level"], 1);
}

// The bot in a window: it plays, the window draws, and the screenshot is taken.
TEST_F(GameRunTest, BotPlaysInAWindowAndTheScreenshotIsWritten) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (scripts/xvfb-run-tests gives one)";
  const std::string shot = data_ / "shot.png";
  // The window's system GL and D-Bus libraries keep allocations a sanitizer build would report.
  const GameRun run = testsupport::RunProcess(
      "/usr/bin/env", "ASAN_OPTIONS=detect_leaks=0 " + Quote(LF_GAME_PATH) +
                          " --autoplay --levels 1 --frames 200 --screenshot " + Quote(shot) + " " +
                          Common());
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out.rfind("Desktop backend: ", 0), 0u) << run.out;
  EXPECT_NE(Log().find("Screenshot written to " + shot), std::string::npos);
  EXPECT_GT(std::filesystem::file_size(shot), 1000u);
}

}  // namespace
