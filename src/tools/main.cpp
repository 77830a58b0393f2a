// lightfoot-tool: the authoring command line. It works on a content folder (the installed data/
// unless --content names another) and never runs the game.
//
//   lightfoot-tool check-content               read and check config.json, every template and
//                                              the string tables
//   lightfoot-tool generate-levels             obstacleReward 10 and clueReward 5 on every level
//   lightfoot-tool load-skins                  rebuild the skin list from the templates in Skins/
//   lightfoot-tool clear-prefs [--data-dir D]  delete every stored setting of the game
//   lightfoot-tool import --levels FILE|--sheet [--ranges FILE] [--settings FILE]
//                                              fill levels and obstacle ranges from the tables
//   lightfoot-tool validate                    content checks plus link fixing and key checks
//   lightfoot-tool solve [--location ID] [--csv FILE]
//                                              prove every level passable, report the windows
//   lightfoot-tool generate --curve FILE [--location ID] [--out FILE] [--seed N]
//                                              level-table rows from a difficulty curve, each
//                                              proved passable by the solver
//   lightfoot-tool crash-report FILE           a crash report with its frames resolved
//
// Exit code 0 on success, 1 when the content is broken or a file cannot be written, 2 on a bad
// command line.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "engine/App.h"
#include "engine/AtomicFile.h"
#include "engine/ComponentRegistry.h"
#include "engine/ContentError.h"
#include "engine/Engine.h"
#include "engine/Fields.h"
#include "engine/Log.h"
#include "engine/StoredSettings.h"
#include "engine/TemplateStore.h"

#include "content/Configuration.h"
#include "content/ContentLoader.h"
#include "objects/GameComponents.h"
#include "tools/StringsCheck.h"
#include "tools/ToolCommand.h"
#include "tools/ToolContent.h"

namespace {

using lightfoot::Configuration;
using lightfoot::tool::ConfigPath;
using lightfoot::tool::Content;
using lightfoot::tool::Load;
using lightfoot::tool::Save;

std::string DefaultDataFolder() { return engine::App::DefaultDataPath("lightfoot"); }

int CheckContent(const std::string& folder) {
  Content content;
  if (!Load(folder, content)) return 1;
  const lightfoot::tool::StringsReport strings =
      lightfoot::tool::CheckStringTables(folder, content.config);
  for (const std::string& note : strings.notes) std::printf("note: %s\n", note.c_str());
  for (const std::string& fault : strings.faults) std::fprintf(stderr, "%s\n", fault.c_str());
  if (!strings.faults.empty()) {
    std::fprintf(stderr, "%zu problems in the string tables\n", strings.faults.size());
    return 1;
  }
  std::size_t levels = 0;
  for (const auto& location : content.config.locations) levels += location.levels.size();
  std::printf("Content OK: %zu locations, %zu levels, %zu skins, %zu templates\n",
              content.config.locations.size(), levels, content.config.skins.size(),
              content.store.Count());
  if (strings.languages > 0) std::printf("Strings OK: %d languages\n", strings.languages);
  return 0;
}

int GenerateLevels(const std::string& folder) {
  Content content;
  if (!Load(folder, content)) return 1;
  content.config.GenerateLevels();
  return Save(content.config, ConfigPath(folder)) ? 0 : 1;
}

int LoadSkins(const std::string& folder) {
  Content content;
  if (!Load(folder, content)) return 1;
  std::vector<engine::TemplateRef> skins;
  for (const auto& path : content.store.List("Skins")) skins.push_back({path});
  content.config.LoadSkins(skins);
  std::printf("%zu skins loaded from Skins/\n", skins.size());
  return Save(content.config, ConfigPath(folder)) ? 0 : 1;
}

int ClearPrefs(const std::string& dataFolder) {
  const std::string path =
      (std::filesystem::path(dataFolder) / engine::EngineSettings{}.settingsFileName).string();
  engine::StoredSettings settings(path);
  engine::SetCurrentSettings(&settings);
  Configuration::ClearPrefs();
  engine::SetCurrentSettings(nullptr);
  return 0;
}

}  // namespace

// An authoring tool run by hand and by the build's tests: an exception stops it with the
// exception's message and a failing exit code.
int main(int argc, char** argv) {  // NOLINT(bugprone-exception-escape)
  const auto sink = engine::Log::AddSink(engine::Log::ConsoleSink());

  CLI::App app{"Lightfoot authoring tool"};
  app.require_subcommand(1);
  lightfoot::tool::ToolOptions options;
  options.content = lightfoot::DefaultContentFolder();
  std::string& content = options.content;
  app.add_option("--content", content, "The content folder (config.json and templates/)")
      ->check(CLI::ExistingDirectory);

  auto* check = app.add_subcommand("check-content", "Read and check the whole content folder");
  auto* generate =
      app.add_subcommand("generate-levels", "Set obstacleReward 10 and clueReward 5 everywhere");
  auto* skins = app.add_subcommand("load-skins", "Rebuild the skin list from the Skins templates");
  auto* clear = app.add_subcommand("clear-prefs", "Delete every stored setting of the game");
  std::string dataFolder = DefaultDataFolder();
  clear->add_option("--data-dir", dataFolder, "The game's data folder");

  // Commands kept in files of their own; add new ones to this list.
  constexpr lightfoot::tool::AddCommand commandFiles[] = {
      lightfoot::tool::AddImportCommand,      lightfoot::tool::AddValidateCommand,
      lightfoot::tool::AddSolveCommand,       lightfoot::tool::AddGenerateCommand,
      lightfoot::tool::AddCrashReportCommand,
  };
  std::vector<lightfoot::tool::ToolCommand> commands;
  for (const auto add : commandFiles) commands.push_back(add(app, options));

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    const int code = app.exit(error);
    engine::Log::RemoveSink(sink);
    return code == 0 ? 0 : 2;
  }

  int result = 0;
  if (check->parsed()) result = CheckContent(content);
  if (generate->parsed()) result = GenerateLevels(content);
  if (skins->parsed()) result = LoadSkins(content);
  if (clear->parsed()) result = ClearPrefs(dataFolder);
  for (const auto& command : commands) {
    if (command.command->parsed()) result = command.run();
  }
  engine::Log::RemoveSink(sink);
  return result;
}
