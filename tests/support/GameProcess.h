#pragma once

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/wait.h>

#include "support/ShellQuote.h"
#include "support/TempDir.h"

namespace testsupport {

// A program run as a player or a script runs it, with what it printed.
struct ProcessRun {
  int exitCode = -1;
  std::string out;  // stdout
  std::string err;  // stderr
};

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs `program` with `arguments` (already quoted for the shell) from the folder `workDir`. The
// game takes its captions' language from the locale, so the program runs in one locale
// (C.UTF-8, English) whatever the machine's is; `environment` ("LANG=de_DE.UTF-8") comes after.
inline ProcessRun RunProcess(const std::string& program, const std::string& arguments,
                             const std::string& workDir = ".",
                             const std::string& environment = "") {
  TempDir outputs;
  const std::string command = "cd " + Quote(workDir) +
                              " && env -u LC_ALL -u LC_MESSAGES LANG=C.UTF-8 " + environment + " " +
                              Quote(program) + " " + arguments + " >" + Quote(outputs / "out") +
                              " 2>" + Quote(outputs / "err");
  const int status = std::system(command.c_str());
  ProcessRun run;
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = ReadFile(outputs / "out");
  run.err = ReadFile(outputs / "err");
  return run;
}

}  // namespace testsupport
