#pragma once

#include <functional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

namespace lightfoot::tool {

// Options every command shares.
struct ToolOptions {
  std::string content;  // the content folder
};

// One subcommand of lightfoot-tool: its CLI11 node and what runs when it was chosen. Each command
// file offers an Add...Command(app, options) that creates both; main.cpp lists them once.
struct ToolCommand {
  CLI::App* command = nullptr;
  std::function<int()> run;  // the exit code
};

using AddCommand = ToolCommand (*)(CLI::App& app, const ToolOptions& options);

ToolCommand AddImportCommand(CLI::App& app, const ToolOptions& options);
ToolCommand AddValidateCommand(CLI::App& app, const ToolOptions& options);
ToolCommand AddSolveCommand(CLI::App& app, const ToolOptions& options);
// `generate --curve FILE`: level-table rows from a difficulty curve, each proved by the solver.
ToolCommand AddGenerateCommand(CLI::App& app, const ToolOptions& options);
// `crash-report FILE [--executable PATH]`: a crash report of the game with its frames resolved.
ToolCommand AddCrashReportCommand(CLI::App& app, const ToolOptions& options);

}  // namespace lightfoot::tool
