// A run recorded by the game and played back by `lightfoot --replay`: the same levels end the
// same way and the same money is saved.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/GameProcess.h"
#include "support/TempDir.h"

namespace {

using testsupport::Quote;
using testsupport::ReadFile;
using testsupport::RunProcess;
using Json = nlohmann::json;

std::vector<std::string> Replays(const std::filesystem::path& data) {
  std::vector<std::string> found;
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(data / "replays", ignored))
    found.push_back(entry.path().string());
  return found;
}

// The analytics events of a run, by name and parameters (their times differ from run to run).
std::vector<std::string> Events(const std::filesystem::path& data) {
  std::vector<std::string> events;
  std::istringstream lines(ReadFile((data / "analytics.jsonl").string()));
  for (std::string line; std::getline(lines, line);) {
    const Json event = Json::parse(line);
    events.push_back(event["name"].get<std::string>() + " " + event["parameters"].dump());
  }
  return events;
}

int Count(const std::vector<std::string>& events, const std::string& prefix) {
  int count = 0;
  for (const auto& event : events) count += event.rfind(prefix, 0) == 0 ? 1 : 0;
  return count;
}

TEST(ReplayRun, ARecordedMultiLevelRunPlaysBackToTheSameOutcomesAndMoney) {
  testsupport::TempDir played;
  testsupport::TempDir replayed;
  const std::string content = " --content " + Quote(LF_DATA_DIR);
  const auto run = RunProcess(LF_GAME_PATH, "--headless --autoplay --levels 5 --seed 3" + content +
                                                " --data-dir " + Quote(played.Path().string()));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto replays = Replays(played.Path());
  ASSERT_EQ(replays.size(), 1u);
  // The run went through menus, ads and more than one level: the replay has work to do.
  const auto recorded = Events(played.Path());
  EXPECT_GE(Count(recorded, "level_start "), 5);

  const auto replay =
      RunProcess(LF_GAME_PATH, "--replay " + Quote(replays[0]) + " --headless" + content +
                                   " --data-dir " + Quote(replayed.Path().string()));
  EXPECT_EQ(replay.exitCode, 0) << replay.out << replay.err;
  EXPECT_EQ(replay.out.find("stopped early"), std::string::npos) << replay.out;
  EXPECT_EQ(replay.err.find("could not be done"), std::string::npos) << replay.err;
  // A replay is not recorded again.
  EXPECT_TRUE(Replays(replayed.Path()).empty());

  EXPECT_EQ(Events(replayed.Path()), recorded);
  const Json saved = Json::parse(ReadFile(played / "gameData.json"));
  const Json again = Json::parse(ReadFile(replayed / "gameData.json"));
  EXPECT_EQ(again["money"], saved["money"]);
  EXPECT_EQ(again["location"], saved["location"]);
  EXPECT_EQ(again["level"], saved["level"]);
  EXPECT_EQ(again, saved);
}

// The modes are replayed too: an endless run of a seed, and the day's challenge on the day the
// run was recorded, whatever day the replay is played on.
TEST(ReplayRun, EndlessRunsAndTheDailyChallengePlayBackToTheSameEnd) {
  // One wrong move in ten ends the endless runs (each taken on once for the ad) within a minute of
  // play, short enough for the sanitizers' builds.
  for (const std::string mode :
       {"--mode endless --levels 2 --error-rate 0.1", "--mode daily --date 2027-01-15"}) {
    SCOPED_TRACE(mode);
    testsupport::TempDir played;
    testsupport::TempDir replayed;
    const std::string content = " --content " + Quote(LF_DATA_DIR);
    const auto run =
        RunProcess(LF_GAME_PATH, "--headless --autoplay --seed 4 --reaction-ms 300 " + mode +
                                     content + " --data-dir " + Quote(played.Path().string()));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto replays = Replays(played.Path());
    ASSERT_EQ(replays.size(), 1u);
    const auto recorded = Events(played.Path());
    EXPECT_GE(Count(recorded,
                    mode.find("endless") != std::string::npos ? "endless_end " : "daily_start "),
              1);

    const auto replay =
        RunProcess(LF_GAME_PATH, "--replay " + Quote(replays[0]) + " --headless" + content +
                                     " --data-dir " + Quote(replayed.Path().string()));
    EXPECT_EQ(replay.exitCode, 0) << replay.out << replay.err;
    EXPECT_EQ(Events(replayed.Path()), recorded);
    EXPECT_EQ(Json::parse(ReadFile(replayed / "gameData.json")),
              Json::parse(ReadFile(played / "gameData.json")));
  }
}

TEST(ReplayRun, ABrokenReplayIsRefusedWithItsProblemAndTouchesNoData) {
  testsupport::TempDir data;
  const std::string file = data / "broken.jsonl";
  std::ofstream(file) << R"({"lightfootReplay":1,"seed":"x","content":"","version":"",)"
                      << R"("screen":[1,1],"files":{}})"
                      << "\n";
  const auto run = RunProcess(
      LF_GAME_PATH, "--replay " + Quote(file) + " --headless --data-dir " + Quote((data / "run")));
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.err, "The replay " + file +
                         " is broken at line 1: field \"seed\": expected a whole number\n");
  EXPECT_FALSE(std::filesystem::exists(data / "run"));
}

// A replay never plays into a folder that holds a game: the player's progress is not touched.
TEST(ReplayRun, AReplayRefusesADataFolderThatHoldsAGame) {
  testsupport::TempDir played;
  ASSERT_EQ(
      RunProcess(LF_GAME_PATH, "--headless --frames 30 --data-dir " + Quote(played.Path().string()))
          .exitCode,
      0);
  const auto replays = Replays(played.Path());
  ASSERT_EQ(replays.size(), 1u);
  std::ofstream(played / "gameData.json") << "{\"money\":77}";
  const auto run =
      RunProcess(LF_GAME_PATH, "--replay " + Quote(replays[0]) + " --headless --data-dir " +
                                   Quote(played.Path().string()));
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find("already holds gameData.json"), std::string::npos) << run.err;
  EXPECT_EQ(ReadFile(played / "gameData.json"), "{\"money\":77}");
}

// The game killed by a fatal signal while it plays: the crash report names the replay, which
// holds the run up to the last second before the crash. The signal comes once the game has
// reached its start screen (its log says so), however long a loaded machine takes to get there.
TEST(ReplayRun, ACrashReportNamesTheReplayOfTheRunThatCrashed) {
  testsupport::TempDir data;
  const std::string dir = Quote(data.Path().string());
  const std::string log = Quote((data.Path() / "lightfoot.log").string());
  const std::string script = Quote(LF_GAME_PATH) + " --headless --data-dir " + dir +
                             " >/dev/null 2>&1 & pid=$!; for i in $(seq 1200); do grep -q "
                             "'Game state: Start' " +
                             log +
                             " 2>/dev/null && break; sleep 0.05; "
                             "done; kill -SEGV $pid; wait $pid";
  const auto run = RunProcess("/bin/sh", "-c " + Quote(script));
  EXPECT_NE(run.exitCode, 0);
  const auto replays = Replays(data.Path());
  ASSERT_EQ(replays.size(), 1u);
  const auto reports = testsupport::FilesStartingWith(data / "crash-");
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(ReadFile(reports[0]).find("\nreplay = " + replays[0] + "\n"), std::string::npos)
      << ReadFile(reports[0]);
  // The replay of the crashed run reads, without an end.
  std::ifstream in(replays[0]);
  std::string first;
  std::getline(in, first);
  EXPECT_EQ(first.rfind("{\"lightfootReplay\":1,", 0), 0u) << first;
  EXPECT_EQ(ReadFile(replays[0]).find("\"end\""), std::string::npos);
}

}  // namespace
