#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/TempDir.h"
#include "support/ToolRun.h"

namespace {

using testsupport::RunTool;
using testsupport::ToolRun;

std::string ReadTemplate(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The fixture's test location solved end to end: every level passable, with the reaction windows
// the fixture's geometry gives.
TEST(Solver, ProvesTheFixtureLevelsPassableAndReportsTheirWindows) {
  testsupport::TempDir dir;
  const std::string csv = dir / "windows.csv";
  const ToolRun run =
      RunTool("--content '" LF_TEST_FIXTURES "/content' solve --location test --csv '" + csv + "'");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  for (int level = 1; level <= 3; ++level) {
    EXPECT_NE(run.output.find("location test level " + std::to_string(level) + ": passable"),
              std::string::npos)
        << run.output;
  }
  EXPECT_NE(run.output.find("difficulty of location test"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("simulated seconds per second"), std::string::npos);

  std::istringstream rows(ReadTemplate(csv));
  std::string line;
  std::getline(rows, line);
  EXPECT_EQ(line,
            "location,level,obstacle,id,kind,speed,declared,clearing,chosen,window,waits,passable");
  std::vector<std::string> lines;
  while (std::getline(rows, line)) lines.push_back(line);
  ASSERT_EQ(lines.size(), 11u);  // 3 + 4 + 4 obstacles
  // A laser grid freezes in front of the player and waits: every declared move's window is the
  // wait. The wall does not wait: the move played (Up, the first declared) is searched over the
  // whole approach, the other over the good timing window, where all its 11 frames clear.
  EXPECT_EQ(
      lines[0],
      "test,1,0,S1,Laser,20.00,Up UpLeft UpRight,Up(16) UpRight(16) UpLeft(16),Up,16,yes,yes");
  EXPECT_EQ(lines[7], "test,3,0,DESTR1,Destructible,20.00,Up Down,Up(45) Down(11),Up,45,no,yes");
  EXPECT_EQ(lines[10],
            "test,3,3,COMB1,CombinedLasers,20.00,UpRight,UpRight(16),UpRight,16,yes,yes");
}

// The modes' generated levels, solved as the game plays them: a stretch of an endless run (its
// obstacles do not wait) and a day's challenge (its obstacles wait, and it ends at the elevator).
// The fixture keeps the old, late good timing window (0.6 to 3.5 units): without the wait a jump
// judged that late meets the grid, and the solver names it (the installed content's window is
// proved by the solve_installed_endless test).
TEST(Solver, ProvesAStretchOfAnEndlessRunAndADailyLevel) {
  const ToolRun run =
      RunTool("--content '" LF_TEST_FIXTURES "/content' solve --endless 5:0:8 --daily 2027-01-15");
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_NE(run.output.find("(S1): the declared move Up does not clear it when swiped inside the "
                            "good timing window"),
            std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("location endless seed 5 from 0 level 1: passable"), std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("location daily 2027-01-15 level 1: passable"), std::string::npos)
      << run.output;
  // Eight obstacles of the run, none of which waits; the daily's wait as the campaign's do.
  const auto endless = run.output.find("location endless");
  const auto daily = run.output.find("location daily");
  ASSERT_LT(endless, daily);
  const std::string stretch = run.output.substr(endless, daily - endless);
  EXPECT_EQ(stretch.find("(waits)"), std::string::npos) << stretch;
  EXPECT_NE(stretch.find("  7. "), std::string::npos) << stretch;
  EXPECT_NE(run.output.substr(daily).find("(waits)"), std::string::npos);
  EXPECT_EQ(run.output.substr(daily).find("fault"), std::string::npos) << run.output;
  const ToolRun refused = RunTool("--content '" LF_TEST_FIXTURES "/content' solve --endless x");
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_NE(refused.output.find("expected SEED:FIRST:COUNT"), std::string::npos) << refused.output;
}

// A laser grid whose declared moves run into its beams: the solver names the obstacle and the
// move and exits 1.
TEST(Solver, NamesADeclaredMoveThatRunsIntoTheLaser) {
  testsupport::TempDir dir;
  std::filesystem::copy(LF_TEST_FIXTURES "/content", dir.Path() / "content",
                        std::filesystem::copy_options::recursive);
  const std::string grid = (dir.Path() / "content/templates/Obstacles/Lasers/1.json").string();
  nlohmann::json laser = nlohmann::json::parse(ReadTemplate(grid));
  for (auto& component : laser["components"]) {
    if (component["type"] == "ObstacleProvider")
      component["fields"]["moves"] = nlohmann::json::array({4});
  }
  std::ofstream(grid) << laser.dump(2);

  const ToolRun run =
      RunTool("--content '" + (dir.Path() / "content").string() + "' solve --location test");
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_NE(run.output.find("location test level 1: obstacle 0 (S1): the declared move Down does "
                            "not clear it"),
            std::string::npos)
      << run.output;

  // The content loads and passes every check of its own; validate asks the solver too.
  const ToolRun validate =
      RunTool("--content '" + (dir.Path() / "content").string() + "' validate");
  EXPECT_EQ(validate.exitCode, 1) << validate.output;
  EXPECT_NE(validate.output.find("Location test level 1: obstacle 0 (S1): the declared move Down "
                                 "does not clear it"),
            std::string::npos)
      << validate.output;
}

// The installed game with one level of two obstacles in a row: a low grid the character slides
// under, then a glass pane with a waist-height beam; nothing stops for the swipe. A jump swiped
// late in the good timing window starts too late to carry the body over the beam.
// `minDistance` and `criticalDistance` give the window (0: as installed); the solver must play
// every release frame inside it and name the declared move that a praised swipe does not carry
// clear.
struct WindowCase {
  const char* name;
  float minDistance;
  float criticalDistance;
  int exitCode;
  const char* fault;  // the expected fault line, or nullptr for none
};

void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.name; }

class SolverGoodWindow : public testing::TestWithParam<WindowCase> {};

TEST_P(SolverGoodWindow, PlaysEveryDeclaredMoveInTheWindow) {
  const WindowCase& c = GetParam();
  testsupport::TempDir dir;
  const std::filesystem::path content = dir.Path() / "content";
  std::filesystem::create_directories(content);
  std::filesystem::create_directory_symlink(LF_DATA_DIR "/templates", content / "templates");

  nlohmann::json config = nlohmann::json::parse(ReadTemplate(LF_DATA_DIR "/config.json"));
  nlohmann::json locations = nlohmann::json::array();
  for (auto& location : config["locations"]) {
    if (location["id"] == "tutorial") locations.push_back(location);
    if (location["id"] != "vault") continue;
    nlohmann::json level = location["levels"][0];
    level["data"] = "S9/DESTR1";
    level["obstacles"] =
        nlohmann::json::array({{{"prefab", "Obstacles/Lasers/9"}},
                               {{"prefab", "Obstacles/Destructible/1"}, {"clue", "S"}}});
    location["levels"] = nlohmann::json::array({level});
    locations.push_back(location);
  }
  config["locations"] = locations;
  if (c.minDistance > 0) config["sharedObstacleSettings"]["minDistance"] = c.minDistance;
  if (c.criticalDistance > 0) {
    config["sharedObstacleSettings"]["criticalDistance"] = c.criticalDistance;
  }
  std::ofstream(content / "config.json") << config.dump(2);

  const ToolRun run = RunTool("--content '" + content.string() + "' solve --location vault");
  EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
  if (c.fault) {
    EXPECT_NE(run.output.find(c.fault), std::string::npos) << run.output;
  } else {
    EXPECT_EQ(run.output.find("fault:"), std::string::npos) << run.output;
  }
}

INSTANTIATE_TEST_SUITE_P(
    GridThenPane, SolverGoodWindow,
    testing::Values(
        // The installed window ends before the beam can catch a jump.
        WindowCase{"Installed", 0.f, 0.f, 0, nullptr},
        // A window that runs on to 0.6 units before the pane praises jumps that die.
        WindowCase{"UpToThePane", 3.5f, 0.6f, 1,
                   "location vault level 1: obstacle 1 (DESTR1): the declared move Up does not "
                   "clear it when swiped inside the good timing window"}),
    [](const testing::TestParamInfo<WindowCase>& param) { return param.param.name; });

TEST(Solver, AnUnknownLocationIsRefused) {
  const ToolRun run = RunTool("--content '" LF_TEST_FIXTURES "/content' solve --location moon");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.output.find("no level to solve (unknown location \"moon\")"), std::string::npos)
      << run.output;
}

}  // namespace
