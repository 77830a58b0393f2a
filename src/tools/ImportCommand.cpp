// lightfoot-tool import: fills the content's levels and obstacle ranges from the level tables
// (local CSV files or the design spreadsheet) and writes config.json atomically, keeping the
// previous file as config.json.bak. Nothing is written when a step fails or the result would not
// load.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "engine/AtomicFile.h"
#include "engine/ContentError.h"
#include "engine/Log.h"

#include "content/ContentLoader.h"
#include "content/import/CsvRowSource.h"
#include "content/import/ImportError.h"
#include "tools/ToolCommand.h"
#include "tools/ToolContent.h"
#include "util/Extensions.h"

namespace lightfoot::tool {

namespace {

// --sheet reads from the spreadsheet every table not given as a file.
struct ImportOptions {
  std::string levelsFile;
  std::string rangesFile;
  bool sheet = false;
  // Seeds the shuffles of the clue letters and keys, so the same tables give the same content.
  std::optional<std::uint32_t> seed;
};

int CountLevels(const Configuration& config) {
  int levels = 0;
  for (const auto& location : config.locations) levels += static_cast<int>(location.levels.size());
  return levels;
}

// The result must load like any content before it replaces the old file.
bool CheckResult(Configuration& config, const engine::TemplateStore& store,
                 const std::string& path) {
  std::vector<std::string> problems;
  try {
    Configuration reread = ParseConfiguration(Serialise(config), path);
    problems = CheckTemplateReferences(reread, store, path);
  } catch (const engine::ContentError& error) {
    problems = error.Errors();
  }
  for (const auto& line : problems) std::fprintf(stderr, "%s\n", line.c_str());
  if (!problems.empty()) {
    std::fprintf(stderr, "The imported content would not load; %s is left as it was\n",
                 path.c_str());
  }
  return problems.empty();
}

int RunImport(const ToolOptions& options, const ImportOptions& import) {
  Content content;
  if (!Load(options.content, content)) return 1;
  const std::string path = ConfigPath(options.content);
  std::string previous;
  if (!engine::ReadWholeFile(path, &previous)) {
    std::fprintf(stderr, "%s: cannot be read\n", path.c_str());
    return 1;
  }

  std::unique_ptr<RowSource> levels;
  std::unique_ptr<RowSource> ranges;
  if (import.sheet) {
    std::fprintf(stderr, "--sheet: the spreadsheet source is not configured\n");
    return 1;
  }
  levels = std::make_unique<CsvRowSource>(import.levelsFile, CsvRowSource::LevelsHeader());
  if (!import.rangesFile.empty()) {
    ranges = std::make_unique<CsvRowSource>(import.rangesFile, CsvRowSource::RangesHeader());
  }

  if (import.seed) Extensions::Seed(*import.seed);
  try {
    content.config.FetchLevels(*levels, content.store);
    if (ranges) content.config.GetObstacleRangeSettings(*ranges);
  } catch (const ImportError& error) {
    engine::Log::Error("{0}", error.what());
    std::fprintf(stderr, "Import stopped; %s is left as it was\n", path.c_str());
    return 1;
  }
  if (!ranges) {
    engine::Log::Warning("No obstacle range table given: the content has no obstacle ranges now");
  }
  if (!CheckResult(content.config, content.store, path)) return 1;

  std::string error;
  if (!engine::WriteFileAtomically(path + ".bak", previous, &error)) {
    std::fprintf(stderr, "%s.bak: cannot be written: %s\n", path.c_str(), error.c_str());
    return 1;
  }
  if (!Save(content.config, path)) return 1;
  std::printf("Imported %zu level rows: %zu locations, %d levels, %zu obstacle ranges\n",
              content.config.GetLevelSettings().size(), content.config.locations.size(),
              CountLevels(content.config), content.config.obstacleRangeSettings.size());
  return 0;
}

}  // namespace

ToolCommand AddImportCommand(CLI::App& app, const ToolOptions& options) {
  auto import = std::make_shared<ImportOptions>();
  auto* command = app.add_subcommand(
      "import", "Fill the levels and obstacle ranges from the level tables (CSV or spreadsheet)");
  auto* levels = command->add_option("--levels", import->levelsFile, "The level table (CSV)")
                     ->check(CLI::ExistingFile);
  command->add_option("--ranges", import->rangesFile, "The obstacle range table (CSV)")
      ->check(CLI::ExistingFile);
  command->add_option("--seed", import->seed,
                      "Seed of the clue-letter and key shuffles (repeatable imports)");
  auto* sheet = command->add_flag("--sheet", import->sheet,
                                  "Read every table not given as a file from the spreadsheet");
  command->callback([levels, sheet] {
    if (levels->count() == 0 && sheet->count() == 0) {
      throw CLI::RequiredError("--levels FILE or --sheet");
    }
  });
  return {command, [&options, import] { return RunImport(options, *import); }};
}

}  // namespace lightfoot::tool
