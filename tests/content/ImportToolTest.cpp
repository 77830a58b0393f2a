#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>

#include "support/SheetsTestServer.h"
#include "support/TempDir.h"
#include "support/ToolRun.h"

namespace {

using testsupport::Quote;
using testsupport::RunTool;
using testsupport::ToolRun;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A writable copy of the fixture content with the fixture level tables beside it.
class ImportTool : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::copy(LF_TEST_FIXTURES "/content", dir.Path() / "content",
                          std::filesystem::copy_options::recursive);
    original = ReadFile(ConfigPath());
  }
  std::string Content() const { return (dir.Path() / "content").string(); }
  std::string ConfigPath() const { return Content() + "/config.json"; }
  std::string Table(const std::string& name, const std::string& text) const {
    const std::string path = dir / name;
    std::ofstream(path) << text;
    return path;
  }
  ToolRun Import(const std::string& arguments) const {
    return RunTool("--content " + Quote(Content()) + " import " + arguments);
  }

  testsupport::TempDir dir;
  std::string original;
  const std::string levels = LF_TEST_FIXTURES "/levels/levels.csv";
  const std::string ranges = LF_TEST_FIXTURES "/levels/ranges.csv";
};

TEST_F(ImportTool, ImportWritesTheTablesAndKeepsTheOldFile) {
  const ToolRun run = Import("--levels " + Quote(levels) + " --ranges " + Quote(ranges));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("Imported 5 level rows: 2 locations, 5 levels, 2 obstacle ranges"),
            std::string::npos)
      << run.output;
  EXPECT_TRUE(ReadFile(ConfigPath() + ".bak") == original);

  const nlohmann::json config = nlohmann::json::parse(ReadFile(ConfigPath()));
  const nlohmann::json& test = config["locations"][1];
  EXPECT_EQ(test["clue"], "ABCD");
  ASSERT_EQ(test["levels"].size(), 4u);
  EXPECT_EQ(test["levels"][3]["data"], "S3/S1");
  EXPECT_EQ(test["levels"][3]["time"], 30);
  EXPECT_EQ(test["levels"][3]["obstacles"][0]["prefab"], "Obstacles/Lasers/3");
  EXPECT_EQ(config["obstacleRangeSettings"],
            nlohmann::json::parse(
                R"([{"id":"S1","min":1.0,"max":1.0},{"id":"MOV1","min":2.0,"max":4.0}])"));
  EXPECT_EQ(config["levelSettings"][4]["mission"], "4");
  int keys = 0;
  for (const auto& level : test["levels"]) {
    for (const auto& obstacle : level["obstacles"]) keys += obstacle["key"].get<bool>() ? 1 : 0;
  }
  EXPECT_EQ(keys, 3);

  const ToolRun check = RunTool("--content " + Quote(Content()) + " validate");
  EXPECT_EQ(check.exitCode, 0) << check.output;
}

TEST_F(ImportTool, AFailedImportWritesNothing) {
  struct Case {
    const char* name;
    std::string levelsText;
    std::string rangesText;
    const char* message;
    std::string levelsPath = {};  // a table that is not a file written here
  };
  const std::string goodLevels = ReadFile(levels);
  const std::string header = "mission,location,obstacles,obstaclesCount,clue\n";
  std::string manyRows = header;
  for (int i = 0; i < 10001; ++i) manyRows += "1,test,S1,1,A\n";
  const std::string fifo = dir / "pipe.csv";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  const Case cases[] = {
      {"a count that is not a number", header + "T,tutorial,S1,1,\n1,test,S1,four,A\n", "",
       "column D \"four\" is not an integer"},
      {"a cell that is not UTF-8", header + "T,tutorial,S1,1,\n1,test,S1,1,\xff\xfe\n", "",
       "line 3: not UTF-8 (byte 0xFF)"},
      {"more rows than a table holds", manyRows, "", "more than 10000 rows"},
      {"a cell too long", header + "1,test," + std::string(5000, 'S') + ",1,A\n", "",
       "a cell longer than 4096 bytes"},
      {"a file too large", header + std::string(5u * 1024 * 1024, '\n'), "",
       "is larger than 4 MiB"},
      {"a named pipe", "", "", "is a named pipe, not a file", fifo},
      {"a device", "", "", "is a device, not a file", "/dev/zero"},
      {"bad range row", goodLevels, "id,min,max\nS1,1,2\nS2,one,2\n",
       "Obstacle range row 3: column B \"one\" is not a number"},
      {"too few clue letters",
       "mission,location,obstacles,obstaclesCount,clue\nT,tutorial,S1,1,\n1,test,S1,1,A\n"
       "2,test,S2,1,\n",
       "", "no clue letter left"},
      {"no location left", "mission,location,obstacles,obstaclesCount,clue\n1,moon,S1,1,A\n", "",
       "the content needs at least one location"},
      {"range table as level table", "id,min,max\nS1,1,2\n", "",
       "the header row must start with mission,location"},
  };
  for (const Case& c : cases) {
    const std::string levelsPath =
        c.levelsPath.empty() ? Table("levels.csv", c.levelsText) : c.levelsPath;
    std::string arguments = "--levels " + Quote(levelsPath);
    if (!c.rangesText.empty()) arguments += " --ranges " + Quote(Table("ranges.csv", c.rangesText));
    const ToolRun run = Import(arguments);
    EXPECT_EQ(run.exitCode, 1) << c.name << "\n" << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << c.name << "\n" << run.output;
    EXPECT_TRUE(ReadFile(ConfigPath()) == original) << c.name;
    EXPECT_FALSE(std::filesystem::exists(ConfigPath() + ".bak")) << c.name;
  }
}

TEST_F(ImportTool, ValidateListsEveryProblemAndWritesNothing) {
  nlohmann::json config = nlohmann::json::parse(original);
  config["locations"][1]["levels"][0]["data"] = "S1/12/S2";
  // A clue word one letter short of the location's three levels.
  config["locations"][1]["clue"] = "AB";
  std::ofstream(ConfigPath()) << config.dump();
  const std::string before = ReadFile(ConfigPath());
  const ToolRun run = RunTool("--content " + Quote(Content()) + " validate");
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_NE(run.output.find("Location: Test Site Level: 3: no clue letter left"), std::string::npos)
      << run.output;
  EXPECT_TRUE(ReadFile(ConfigPath()) == before);

  config["locations"][1]["clue"] = "ABC";
  std::ofstream(ConfigPath()) << config.dump();
  const ToolRun missing = RunTool("--content " + Quote(Content()) + " validate");
  EXPECT_EQ(missing.exitCode, 1) << missing.output;
  EXPECT_NE(missing.output.find("Location: test(2) level: 0 obstacle: 12 not found!"),
            std::string::npos)
      << missing.output;
  EXPECT_NE(missing.output.find("1 problem(s)"), std::string::npos) << missing.output;
}

TEST_F(ImportTool, ImportReadsBothTablesFromTheSpreadsheet) {
  const std::string email = "levels@lightfoot-design.iam.example";
  testsupport::TestKeyPair keys;
  testsupport::SheetsTestServer server(keys, email);
  // The service leaves out empty trailing cells: the tutorial row has no clue letters.
  server.SetValues("/v4/spreadsheets/design-1/values/New%20lvls%20%2804.05%29%21A2%3AG", "200 OK",
                   R"({"range":"'New lvls (04.05)'!A2:G1000","majorDimension":"ROWS","values":[
                       ["T1","tutorial","S1/S2","2"],
                       ["1","test","S1/MOV1/S2","3","A"],
                       ["2","test","S2/CAM1/FL1/S1","4","B"],
                       ["3","test","DESTR1/S3/DESTR2/COMB1","4","C"]]})");
  server.SetValues("/v4/spreadsheets/design-1/values/Obstacle%20range%21A2%3AC", "200 OK",
                   R"({"values":[["S1","0.5","0"],["MOV1","2","4"]]})");
  const std::string key = Table("key.pem", keys.PrivatePem());
  ::chmod(key.c_str(), 0600);
  const std::string settings =
      Table("tool-settings.json", nlohmann::json{{"serviceAccountEmail", email},
                                                 {"serviceAccountKeyFile", key},
                                                 {"sheetId", "design-1"},
                                                 {"sheetsApiBase", server.ApiBase()},
                                                 {"tokenUrl", server.TokenUrl()},
                                                 {"timeoutSeconds", 5}}
                                      .dump());

  const ToolRun run = Import("--sheet --settings " + Quote(settings));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(server.Problems().empty()) << server.Problems().front();
  EXPECT_EQ(server.TokensIssued(), 1) << run.output;  // one token for both tables
  EXPECT_EQ(run.output.find("token-1"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("PRIVATE KEY"), std::string::npos) << run.output;
  const nlohmann::json config = nlohmann::json::parse(ReadFile(ConfigPath()));
  EXPECT_EQ(config["locations"][1]["clue"], "ABC");
  EXPECT_EQ(config["obstacleRangeSettings"].size(), 2u);
  EXPECT_EQ(config["googleSheetsSettings"]["sheetId"], "");  // the setting is not written
  const std::string written = ReadFile(ConfigPath());

  // A key file others can read is refused before anything is asked of the service.
  ::chmod(key.c_str(), 0644);
  const ToolRun refused = Import("--sheet --settings " + Quote(settings));
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_NE(refused.output.find("readable by group or others"), std::string::npos)
      << refused.output;
  EXPECT_EQ(server.TokensIssued(), 1);
  EXPECT_TRUE(ReadFile(ConfigPath()) == written);
}

TEST_F(ImportTool, ImportNeedsATableSource) {
  EXPECT_EQ(Import("").exitCode, 2);
  EXPECT_EQ(Import("--levels /no/such/file.csv").exitCode, 2);
}

}  // namespace
