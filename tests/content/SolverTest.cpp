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
  // A laser grid freezes in front of the player and waits; the wall does not wait.
  EXPECT_EQ(
      lines[0],
      "test,1,0,S1,Laser,20.00,Up UpLeft UpRight,Up(16) UpRight(16) UpLeft(16),Up,16,yes,yes");
  EXPECT_EQ(lines[7], "test,3,0,DESTR1,Destructible,20.00,Up Down,Up(45) Down(45),Up,45,no,yes");
  EXPECT_EQ(lines[10],
            "test,3,3,COMB1,CombinedLasers,20.00,UpRight,UpRight(16),UpRight,16,yes,yes");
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
}

TEST(Solver, AnUnknownLocationIsRefused) {
  const ToolRun run = RunTool("--content '" LF_TEST_FIXTURES "/content' solve --location moon");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.output.find("no level to solve (unknown location \"moon\")"), std::string::npos)
      << run.output;
}

}  // namespace
