// The game program itself, run as a player or a script would run it: its command line, what it
// prints, and the data folder it leaves behind.
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <sys/wait.h>

#include "support/TempDir.h"

namespace {

struct GameRun {
  int exitCode = -1;
  std::string out;  // stdout
  std::string err;  // stderr
};

std::string Quote(const std::string& text) { return "'" + text + "'"; }

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs `program` with `arguments` (already quoted for the shell) from `workDir`.
GameRun Run(const std::string& program, const std::string& arguments,
            const std::string& workDir = ".") {
  testsupport::TempDir outputs;
  const std::string command = "cd " + Quote(workDir) + " && " + Quote(program) + " " + arguments +
                              " >" + Quote(outputs / "out") + " 2>" + Quote(outputs / "err");
  const int status = std::system(command.c_str());
  GameRun run;
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = ReadFile(outputs / "out");
  run.err = ReadFile(outputs / "err");
  return run;
}

GameRun Game(const std::string& arguments) { return Run(LF_GAME_PATH, arguments); }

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

}  // namespace
