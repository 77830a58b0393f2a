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
#include "engine/JsonText.h"
#include "engine/Log.h"

#include "content/ContentLoader.h"
#include "content/import/CsvRowSource.h"
#include "content/import/ImportError.h"
#include "content/sheets/GoogleSheets.h"
#include "content/sheets/ServiceAccountKey.h"
#include "tools/ToolCommand.h"
#include "tools/ToolContent.h"
#include "tools/ToolSettings.h"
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
  std::string settingsFile = ToolSettings::DefaultPath();
};

// The spreadsheet client from the tool's settings and the account's key file; null after saying
// why. `sheetId` is the spreadsheet to read: the settings' one when set, else the content's.
std::unique_ptr<RowSource> SheetSource(const ImportOptions& import,
                                       const std::string& contentFolder, std::string& sheetId) {
  ToolSettings settings;
  std::string error;
  if (!ToolSettings::Load(import.settingsFile, settings, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return nullptr;
  }
  const std::string keyFile = settings.KeyFile();
  if (keyFile.empty()) {
    std::fprintf(stderr, "No key file: set serviceAccountKeyFile in %s or %s\n",
                 import.settingsFile.c_str(), ToolSettings::KeyFileVariable);
    return nullptr;
  }
  ServiceAccountKey key;
  if (!ServiceAccountKey::Read(keyFile, contentFolder, key, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return nullptr;
  }
  if (settings.sheets.serviceAccountEmail.empty()) {
    settings.sheets.serviceAccountEmail = key.clientEmail;
  }
  if (!settings.sheetId.empty()) sheetId = settings.sheetId;
  if (sheetId.empty()) {
    std::fprintf(stderr,
                 "No spreadsheet: set sheetId in %s or googleSheetsSettings.sheetId in "
                 "the content\n",
                 import.settingsFile.c_str());
    return nullptr;
  }
  auto sheets = GoogleSheets::Create(settings.sheets, key.privateKeyPem, &error);
  if (!sheets) {
    std::fprintf(stderr, "Service account key %s: %s\n", keyFile.c_str(), error.c_str());
    return nullptr;
  }
  return sheets;
}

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
  } catch (const nlohmann::json::exception& error) {
    // Text a table source let through that JSON cannot hold.
    problems = {path + ": " + engine::JsonErrorText(error)};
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
  std::string why;
  if (!engine::ReadWholeFile(path, &previous, &why)) {
    std::fprintf(stderr, "%s: %s\n", path.c_str(), why.c_str());
    return 1;
  }

  std::unique_ptr<RowSource> sheet;
  auto& sheetSettings = content.config.GetGoogleSheetsSettings();
  const std::string contentSheetId = sheetSettings.sheetId;
  if (import.sheet) {
    sheet = SheetSource(import, options.content, sheetSettings.sheetId);
    if (!sheet) return 1;
  }
  std::unique_ptr<RowSource> levelsFile;
  std::unique_ptr<RowSource> rangesFile;
  if (!import.levelsFile.empty()) {
    levelsFile = std::make_unique<CsvRowSource>(import.levelsFile, CsvRowSource::LevelsHeader());
  }
  if (!import.rangesFile.empty()) {
    rangesFile = std::make_unique<CsvRowSource>(import.rangesFile, CsvRowSource::RangesHeader());
  }
  RowSource& levels = levelsFile ? *levelsFile : *sheet;
  RowSource* ranges = rangesFile ? rangesFile.get() : sheet.get();

  if (import.seed) Extensions::Seed(*import.seed);
  // A row that cannot be read stops the reading of the table, and the rows before it would make
  // content that lacks the rest: any error of the import leaves the content as it was.
  int errors = 0;
  const auto counter = engine::Log::AddSink([&errors](engine::LogLevel level, std::string_view) {
    if (level == engine::LogLevel::Error) ++errors;
  });
  try {
    content.config.FetchLevels(levels, content.store);
    if (ranges) content.config.GetObstacleRangeSettings(*ranges);
  } catch (const ImportError& error) {
    engine::Log::Error("{0}", error.what());
  }
  engine::Log::RemoveSink(counter);
  if (errors > 0) {
    std::fprintf(stderr, "Import stopped; %s is left as it was\n", path.c_str());
    return 1;
  }
  // A spreadsheet named in the tool's settings is not written into the content.
  sheetSettings.sheetId = contentSheetId;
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
  command
      ->add_option("--settings", import->settingsFile,
                   "The tool's settings: spreadsheet addresses, account and key file")
      ->capture_default_str();
  command->callback([levels, sheet] {
    if (levels->count() == 0 && sheet->count() == 0) {
      throw CLI::RequiredError("--levels FILE or --sheet");
    }
  });
  return {command, [&options, import] { return RunImport(options, *import); }};
}

}  // namespace lightfoot::tool
