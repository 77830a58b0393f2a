/*
 * Runs the content tool through RunTool and judges it by its exit code, its output and the files
 * it leaves behind. Tests that break or rewrite content take a ContentCopy first, edit its
 * config.json through Config and SetConfig, and pass its folder as --content, so the shared
 * fixture stays as it was. The tests expect exit code 0 for success, 1 for refused content and 2
 * for an unusable command line.
 */
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/TempDir.h"
#include "support/ToolRun.h"

namespace {

using testsupport::Quote;
using testsupport::RunTool;
using testsupport::ToolRun;

// A writable copy of the fixture content.
class ContentCopy {
 public:
  ContentCopy() {
    // Copying a directory puts its contents straight into the target, so config.json lands at the
    // top of the temporary folder. Without the recursive option the subfolders would arrive
    // without their files.
    std::filesystem::copy(LF_TEST_FIXTURES "/content", dir_.Path(),
                          std::filesystem::copy_options::recursive);
  }
  std::string Folder() const { return dir_.Path().string(); }
  nlohmann::json Config() const {
    // The file is parsed afresh on each call, so a call after a tool run sees what the tool wrote.
    // A missing or malformed file makes parse throw, which fails the test.
    return nlohmann::json::parse(std::ifstream(dir_ / "config.json"));
  }
  void SetConfig(const nlohmann::json& config) const {
    // The stream is a temporary: it closes at the end of the statement, so the whole text is on
    // disk before the tool starts.
    std::ofstream(dir_ / "config.json") << config.dump();
  }

 private:
  testsupport::TempDir dir_;
};

TEST(Tool, CheckContentAcceptsGoodContent) {
  const ToolRun run = RunTool("--content " + Quote(LF_TEST_FIXTURES "/content") + " check-content");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(run.output, "Content OK: 2 locations, 4 levels, 4 skins, 24 templates\n");
}

// The fixture is the content the other tests start from: it passes the full checks too.
TEST(Tool, ValidateAcceptsTheFixtureContent) {
  const ToolRun run = RunTool("--content " + Quote(LF_TEST_FIXTURES "/content") + " validate");
  EXPECT_EQ(run.exitCode, 0) << run.output;
}

TEST(Tool, CheckContentRefusesBrokenContentNamingTheProblem) {
  ContentCopy content;
  nlohmann::json config = content.Config();
  // Only the type of the value is wrong; the key is still there. The indices must match the path
  // locations[1].levels[0] expected in the message.
  config["locations"][1]["levels"][0]["time"] = "long";
  content.SetConfig(config);
  const ToolRun run = RunTool("--content " + Quote(content.Folder()) + " check-content");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.output.find(content.Folder() +
                            "/config.json: locations[1].levels[0]: field \"time\": expected a "
                            "number, got a string"),
            std::string::npos)
      << run.output;
}

TEST(Tool, CheckContentRefusesHostileAndUnplayableContentWithTheGamesMessages) {
  ContentCopy content;
  const std::string path = content.Folder() + "/config.json";
  {
    nlohmann::json config = content.Config();
    config["locations"][1]["levels"][0]["obstacles"] = nlohmann::json::array();
    // This field is emptied along with the obstacles, yet the message expected below names
    // "obstacles".
    config["locations"][1]["levels"][0]["data"] = "";
    content.SetConfig(config);
  }
  ToolRun run = RunTool("--content " + Quote(content.Folder()) + " check-content");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.output.find(path + ": locations[1].levels[0]: field \"obstacles\": a level needs "
                                   "at least one obstacle"),
            std::string::npos)
      << run.output;

  // A number no double holds used to end the tool with an uncaught exception.
  std::ofstream(path) << R"({"gameSpeed": 1e309})";
  // The largest double is about 1.8e308, so 1e309 cannot be read as one. The tool has to report
  // that as a JSON error and exit with 1.
  run = RunTool("--content " + Quote(content.Folder()) + " check-content");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.output.find(path + ": not valid JSON: "), std::string::npos) << run.output;
}

// A string table may leave captions to English, but never shows a text that would lose a number
// or print a stray "{1}": those, and files the game would misread, refuse the content.
TEST(Tool, CheckContentRefusesStringTablesWithWrongPlaceholders) {
  ContentCopy content;
  const std::filesystem::path strings = std::filesystem::path(content.Folder()) / "strings";
  // This does not fail if the copied content already has the folder.
  std::filesystem::create_directories(strings);
  std::ofstream(strings / "en.json")
      << R"({"captions": {"start.mission": "MISSION {0}", "skins.earn": "Earn {0}"}})";
  // Runs the tool with en.json and one more table, then deletes that table. If it stayed, a bad
  // table from an earlier case would make the later runs exit with 1 whatever their own table
  // held.
  const auto check = [&](const std::string& name, const std::string& table) {
    std::ofstream(strings / name) << table;
    ToolRun run = RunTool("--content " + Quote(content.Folder()) + " check-content");
    std::filesystem::remove(strings / name);
    return run;
  };

  // German lacks "skins.earn", one of the two English captions, so the note counts 1. A missing
  // caption does not change the exit code.
  ToolRun run = check("de.json", R"({"captions": {"start.mission": "MISSION {0}"},
                                     "content": {"Nice!": "Schön!"}})");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("Strings OK: 2 languages"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("note: strings/de.json: 1 captions shown in English: skins.earn"),
            std::string::npos)
      << run.output;

  struct Case {
    const char* file;
    const char* table;
    const char* message;
  };
  // A caption is compared with the English caption of the same key, while a content text is
  // compared with its own key, which is the English text: "Nice!" has no {0}, so "¡Bien {0}!" is
  // refused. The last two rows fail before any comparison, one for cut-off JSON and one for a file
  // name that is no known language.
  const Case cases[] = {
      {"de.json", R"({"captions": {"start.mission": "MISSION"}})",
       "strings/de.json: caption \"start.mission\": has no {0} (English: \"MISSION {0}\")"},
      {"fr.json", R"({"captions": {"skins.earn": "Gagne {0} {1}"}})",
       "strings/fr.json: caption \"skins.earn\": has {1}, which English has not"},
      {"es.json", R"({"content": {"Nice!": "¡Bien {0}!"}})",
       "strings/es.json: content \"Nice!\": has {0}, which English has not"},
      {"ru.json", R"({"captions": {"start.misson": "МИССИЯ {0}"}})",
       "strings/ru.json: caption \"start.misson\": English has no such caption"},
      {"ru.json", R"({"captions": {"start.mission": ""}})",
       "strings/ru.json: caption \"start.mission\": the text is empty"},
      {"pt-BR.json", R"({"captions": {"start.mission": 4}})",
       "strings/pt-BR.json: \"captions\" / \"start.mission\" is not a text"},
      {"pt-BR.json", R"({"captions": )", "strings/pt-BR.json: not valid JSON"},
      {"pt_BR.json", R"({"captions": {}})", "strings/pt_BR.json: the game has no language"},
  };
  for (const Case& c : cases) {
    run = check(c.file, c.table);
    EXPECT_EQ(run.exitCode, 1) << c.table;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << c.message << "\n" << run.output;
  }
}

TEST(Tool, GenerateLevelsRewritesTheRewards) {
  ContentCopy content;
  nlohmann::json config = content.Config();
  for (auto& location : config["locations"]) {
    for (auto& level : location["levels"]) {
      // 1 differs from both expected rewards, 10 and 5, so the checks below can pass only if the
      // tool wrote every level.
      level["obstacleReward"] = 1;
      level["clueReward"] = 1;
    }
  }
  content.SetConfig(config);
  const ToolRun run = RunTool("--content " + Quote(content.Folder()) + " generate-levels");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const nlohmann::json written = content.Config();
  for (const auto& location : written["locations"]) {
    for (const auto& level : location["levels"]) {
      EXPECT_EQ(level["obstacleReward"], 10);
      EXPECT_EQ(level["clueReward"], 5);
    }
  }
  // The rewritten file is still good content.
  EXPECT_EQ(RunTool("--content " + Quote(content.Folder()) + " check-content").exitCode, 0);
}

TEST(Tool, LoadSkinsRebuildsTheSkinListFromTheSkinTemplates) {
  ContentCopy content;
  const ToolRun run = RunTool("--content " + Quote(content.Folder()) + " load-skins");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const nlohmann::json skins = content.Config()["skins"];
  // The fixture starts with 4 skins, as the check-content test shows. A size of 2 means the list
  // was replaced, not extended.
  ASSERT_EQ(skins.size(), 2u);
  EXPECT_EQ(skins[0]["id"], "Agent");
  EXPECT_EQ(skins[0]["cost"], 2000);
  EXPECT_EQ(skins[1]["id"], "Ninja");
  EXPECT_EQ(skins[1]["prefab"], "Skins/Ninja");
  EXPECT_EQ(skins[1]["availability"], nlohmann::json::array({0}));
}

TEST(Tool, ClearPrefsEmptiesTheStoredSettings) {
  testsupport::TempDir data;
  std::ofstream(data / "settings.prefs.json") << R"({"sound": 1, "trial_skins": "Ninja"})";
  const ToolRun run = RunTool("clear-prefs --data-dir " + Quote(data.Path().string()));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("All stored settings deleted!"), std::string::npos) << run.output;
  // The file must still exist and hold an empty object; if it had been deleted, parse would throw.
  EXPECT_EQ(nlohmann::json::parse(std::ifstream(data / "settings.prefs.json")),
            nlohmann::json::object());
}

TEST(Tool, ABadCommandLineIsRefused) {
  // No command, an unknown command, and a known command with a folder that does not exist.
  EXPECT_EQ(RunTool("").exitCode, 2);
  EXPECT_EQ(RunTool("fly").exitCode, 2);
  EXPECT_EQ(RunTool("--content /no/such/folder check-content").exitCode, 2);
}

}  // namespace
