#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/AtomicFile.h"

#include "tools/ToolCommand.h"

extern char** environ;

namespace lightfoot::tool {
namespace {

std::optional<std::uintptr_t> ParseHex(const std::string& text) {
  if (text.rfind("0x", 0) != 0 || text.size() < 3 || text.size() > 18) return std::nullopt;
  std::uintptr_t value = 0;
  for (std::size_t i = 2; i < text.size(); ++i) {
    const char c = text[i];
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    if (digit < 0) return std::nullopt;
    value = value * 16 + static_cast<std::uintptr_t>(digit);
  }
  return value;
}

// Runs `arguments` (no shell: the report's text never becomes a command) and returns its
// standard output, or none when it cannot be started.
std::optional<std::string> Run(const std::vector<std::string>& arguments) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeFds[1]);
  if (started != 0) {
    ::close(pipeFds[0]);
    return std::nullopt;
  }
  std::string output;
  char buffer[4096];
  for (;;) {
    const ssize_t got = ::read(pipeFds[0], buffer, sizeof(buffer));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    output.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(pipeFds[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return output;
}

// "Function at file.cpp:12", with inlined callers on the following lines; none when addr2line
// cannot say.
std::optional<std::string> Resolve(const std::string& executable, std::uintptr_t offset) {
  const auto output =
      Run({"addr2line", "-f", "-C", "-i", "-p", "-e", executable, fmt::format("0x{:x}", offset)});
  if (!output || output->empty() || output->rfind("??", 0) == 0) return std::nullopt;
  std::string text = *output;
  while (!text.empty() && text.back() == '\n') text.pop_back();
  std::string indented;
  for (const char c : text) indented += c == '\n' ? std::string("\n      ") : std::string(1, c);
  return indented;
}

// Prints the report with each frame's address resolved to its function and source line
// (addr2line from binutils, run without a shell). The executable comes from the report unless
// `executable` names another (a copy of the same build). 1 when the report cannot be read.
int PrintCrashReport(const std::string& reportPath, const std::string& executable) {
  std::string text;
  std::string why;
  // A report is a few kilobytes of lines.
  if (!engine::ReadWholeFile(reportPath, &text, &why, 16 * 1024 * 1024)) {
    std::fprintf(stderr, "%s: %s\n", reportPath.c_str(), why.c_str());
    return 1;
  }
  std::string binary = executable;
  std::uintptr_t base = 0;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (binary.empty() && line.rfind("executable: ", 0) == 0) binary = line.substr(12);
    if (line.rfind("executable base: ", 0) == 0) base = ParseHex(line.substr(17)).value_or(0);
  }
  if (binary.empty()) {
    std::fprintf(stderr, "%s: names no executable; give one with --executable\n",
                 reportPath.c_str());
  }

  std::istringstream again(text);
  bool inBacktrace = false;
  for (std::string line; std::getline(again, line);) {
    if (line == "backtrace:") inBacktrace = true;
    if (line == "keys:") inBacktrace = false;
    const auto space = line.find(' ');
    const auto address = inBacktrace && line.rfind('#', 0) == 0 && space != std::string::npos
                             ? ParseHex(line.substr(space + 1))
                             : std::nullopt;
    if (!address || binary.empty() || *address < base) {
      std::printf("%s\n", line.c_str());
      continue;
    }
    // A return address points after its call: one byte back lands on the calling line. The
    // first frame is the faulting instruction itself.
    const bool returnAddress = line.rfind("#0 ", 0) != 0;
    const std::uintptr_t offset = *address - base - (returnAddress ? 1 : 0);
    const auto where = Resolve(binary, offset);
    std::printf("%s %s\n", line.c_str(), where ? where->c_str() : "(unknown)");
  }
  return 0;
}

}  // namespace

ToolCommand AddCrashReportCommand(CLI::App& app, const ToolOptions&) {
  struct Arguments {
    std::string report;
    std::string executable;
  };
  auto arguments = std::make_shared<Arguments>();
  CLI::App* command =
      app.add_subcommand("crash-report", "Print a crash report with its frames resolved");
  command->add_option("FILE", arguments->report, "The report (crash-*.txt in the data folder)")
      ->required();
  command->add_option("--executable", arguments->executable,
                      "The game binary (default: the one the report names)");
  return {command,
          [arguments] { return PrintCrashReport(arguments->report, arguments->executable); }};
}

}  // namespace lightfoot::tool
