// The level generator: levels composed from a difficulty curve, and lightfoot-tool generate, which
// keeps a row only once the solver has proved it in the fixture content.
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/TempDir.h"
#include "support/ToolRun.h"
#include "tools/generator/LevelGenerator.h"
#include "util/Extensions.h"

namespace {

using lightfoot::generator::Compose;
using lightfoot::generator::CurvePoint;
using lightfoot::generator::LevelDifficulty;
using lightfoot::generator::ObstacleDifficulty;
using testsupport::RunTool;
using testsupport::ToolRun;

const std::map<std::string, int> Moves = {{"S1", 3},   {"S2", 3},    {"S3", 3}, {"S4", 6},
                                          {"CAM1", 6}, {"COMB1", 1}, {"S5", 1}, {"S9", 2}};

TEST(Generator, AnObstacleScoresTheBitsOfItsChoice) {
  EXPECT_DOUBLE_EQ(ObstacleDifficulty(1), 3.0);
  EXPECT_DOUBLE_EQ(ObstacleDifficulty(2), 2.0);
  EXPECT_DOUBLE_EQ(ObstacleDifficulty(4), 1.0);
  EXPECT_DOUBLE_EQ(ObstacleDifficulty(8), 0.0);
  // A level sums them: 3 + 2 + log2(8 / 3).
  EXPECT_NEAR(LevelDifficulty({"COMB1", "S9", "S1"}, Moves), 5.0 + 1.415, 1e-3);
}

// Every draw keeps the curve's shape: its length, the new ids inside, the closing id last, ids
// only from the pool and never one twice in a row; and its score lands near the target when the
// pool can reach it.
TEST(Generator, ComposeKeepsTheCurvesShapeAndNearsItsScore) {
  CurvePoint point;
  point.obstacles = 8;
  point.pool = {"S1", "S2", "S3", "S4", "CAM1", "S9", "S5"};
  point.introduce = {"S9"};
  point.last = {"COMB1"};
  for (const double target : {9.0, 14.0}) {
    point.difficulty = target;
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
      SCOPED_TRACE(testing::Message() << "target " << target << " seed " << seed);
      lightfoot::Extensions::Seed(seed);
      const std::vector<std::string> ids = Compose(point, Moves);
      ASSERT_EQ(ids.size(), 8u);
      EXPECT_EQ(ids.back(), "COMB1");
      const auto introduced = std::find(ids.begin() + 1, ids.end() - 1, "S9");
      EXPECT_NE(introduced, ids.end() - 1);
      for (std::size_t i = 0; i + 1 < ids.size(); ++i) {
        EXPECT_NE(std::find(point.pool.begin(), point.pool.end(), ids[i]), point.pool.end());
        EXPECT_NE(ids[i], ids[i + 1]);
      }
      EXPECT_NEAR(LevelDifficulty(ids, Moves), target, 0.5);
    }
  }
  // The same seed draws the same level.
  lightfoot::Extensions::Seed(5);
  const auto first = Compose(point, Moves);
  lightfoot::Extensions::Seed(5);
  EXPECT_EQ(Compose(point, Moves), first);
}

// With a solver that proves everything, the rows keep the ramp: no row easier than the one before
// it in its location, and a location's first row no easier than the middle of the one before,
// even where the curve asks for less.
TEST(Generator, RowsNeverGetEasierWithinALocationNorStartBelowTheMiddleBefore) {
  std::vector<CurvePoint> curve;
  for (const auto& [location, base] : {std::pair{"one", 12.0}, std::pair{"two", 9.0}}) {
    for (int level = 0; level < 5; ++level) {
      CurvePoint point;
      point.location = location;
      point.obstacles = 6;
      point.difficulty = base - level;  // a curve that falls
      point.pool = {"S1", "S2", "S3", "S4", "CAM1", "S9", "S5"};
      point.last = {"COMB1"};
      curve.push_back(point);
    }
  }
  int proved = 0;
  auto everything = [&](const std::string&, const std::vector<std::vector<std::string>>&,
                        const std::vector<std::vector<std::string>>& candidates,
                        std::vector<bool>& passable, std::string*) {
    passable.assign(candidates.size(), true);
    proved += static_cast<int>(candidates.size());
    return true;
  };
  lightfoot::Extensions::Seed(2);
  std::vector<lightfoot::generator::GeneratedRow> rows;
  std::string error;
  ASSERT_TRUE(lightfoot::generator::Generate(curve, Moves, 4, 2, everything, rows, &error))
      << error;
  ASSERT_EQ(rows.size(), 10u);
  EXPECT_EQ(proved, 20);  // one batch of two per row
  for (std::size_t i = 1; i < rows.size(); ++i) {
    if (i == 5) continue;
    EXPECT_GE(rows[i].difficulty, rows[i - 1].difficulty - 1e-9) << "row " << i;
  }
  EXPECT_GE(rows[5].difficulty, rows[2].difficulty - 1e-9);
}

class GenerateCommand : public testing::Test {
 protected:
  std::string Curve(const std::string& rows) {
    const std::string path = dir_ / "curve.csv";
    std::ofstream(path) << "mission,location,obstacles,difficulty,pool,introduce,last,clue\n"
                        << rows;
    return path;
  }
  ToolRun Generate(const std::string& curve,
                   const std::string& content = LF_TEST_FIXTURES "/content") {
    return RunTool("--content '" + content + "' generate --curve '" + curve + "' --out '" + out_ +
                   "'");
  }
  std::vector<std::string> OutLines() {
    std::ifstream in(out_);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  testsupport::TempDir dir_;
  std::string out_ = dir_ / "levels.csv";
};

TEST_F(GenerateCommand, WritesTheRowsInTheLevelTableFormAfterTheSolverProvedThem) {
  const ToolRun run =
      Generate(Curve("Test 1,test,3,6,S1/S2/S3,,COMB1,A\n"
                     "Test 2,test,4,7,S1/S2/S3,MOV1,COMB1,B\n"));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const auto lines = OutLines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "mission,location,obstacles,obstaclesCount,clue");
  EXPECT_TRUE(lines[1].starts_with("Test 1,test,")) << lines[1];
  EXPECT_TRUE(lines[1].ends_with("/COMB1,3,A")) << lines[1];
  EXPECT_TRUE(lines[2].ends_with("/COMB1,4,B")) << lines[2];
  EXPECT_NE(lines[2].find("MOV1"), std::string::npos) << lines[2];
  EXPECT_NE(run.output.find("generate: Test 2 (test): "), std::string::npos) << run.output;

  // The rows are a level table the import takes.
  testsupport::TempDir content;
  std::filesystem::copy(LF_TEST_FIXTURES "/content", content.Path(),
                        std::filesystem::copy_options::recursive);
  std::ofstream(out_, std::ios::app) << "Training 1,tutorial,S1/S2,2,\n";
  const ToolRun import =
      RunTool("--content '" + content.Path().string() + "' import --levels '" + out_ + "'");
  EXPECT_EQ(import.exitCode, 0) << import.output;
}

// A grid that declares a move running into its beams is never proved, so a row that must close
// with it cannot be generated: nothing is written and the row is named.
TEST_F(GenerateCommand, ARowNoCandidateOfWhichIsProvedStopsTheGeneration) {
  std::filesystem::copy(LF_TEST_FIXTURES "/content", dir_.Path() / "content",
                        std::filesystem::copy_options::recursive);
  const std::string grid = (dir_.Path() / "content/templates/Obstacles/Lasers/1.json").string();
  nlohmann::json laser;
  std::ifstream(grid) >> laser;
  for (auto& component : laser["components"]) {
    if (component["type"] == "ObstacleProvider") component["fields"]["moves"] = {4};
  }
  std::ofstream(grid) << laser.dump(2);
  const ToolRun run = RunTool("--content '" + (dir_.Path() / "content").string() +
                              "' generate --tries 2 --curve '" +
                              Curve("Test 1,test,2,4,S2/S3,,S1,A\n") + "' --out '" + out_ + "'");
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_NE(run.output.find("Test 1 (test): none of 2 candidates could be proved passable"),
            std::string::npos)
      << run.output;
  EXPECT_FALSE(std::filesystem::exists(out_));
}

TEST_F(GenerateCommand, ABrokenCurveIsNamedWithItsLine) {
  struct Case {
    const char* rows;
    const char* message;
  };
  for (const Case c : {
           Case{"Test 1,test,many,6,S1,,COMB1,A\n",
                "line 2: obstacles is not a whole number above 0"},
           Case{"Test 1,test,3,hard,S1,,COMB1,A\n", "line 2: difficulty is not a number"},
           Case{"Test 1,test,3,6,S1,,,A\n", "line 2: no id may close the level"},
           Case{"Test 1,test,2,6,S1,S2/S3,COMB1,A\n", "line 2: more ids to introduce"},
           Case{"Test 1,test,3,6,S1/S77,,COMB1,A\n",
                "Test 1 (test): the id S77 names no obstacle template"},
       }) {
    SCOPED_TRACE(c.rows);
    const ToolRun run = Generate(Curve(c.rows));
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
  }
}

}  // namespace
