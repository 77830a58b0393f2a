#pragma once

#include <array>
#include <cstdio>
#include <string>

#include <sys/wait.h>

#include "support/ShellQuote.h"

namespace testsupport {

// What a run of the real lightfoot-tool gave: its exit code and everything it printed.
struct ToolRun {
  int exitCode = -1;
  std::string output;  // stdout and stderr
};

// Runs lightfoot-tool (LF_TOOL_PATH, set by the test program's build) with `arguments`, already
// quoted for the shell.
inline ToolRun RunTool(const std::string& arguments) {
  const std::string command = Quote(LF_TOOL_PATH) + " " + arguments + " 2>&1";
  ToolRun run;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return run;
  std::array<char, 512> buffer{};
  while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe))
    run.output += buffer.data();
  const int status = ::pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

}  // namespace testsupport
