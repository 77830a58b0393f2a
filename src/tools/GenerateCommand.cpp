// lightfoot-tool generate: writes level-table rows (docs/levels-format.md) from a difficulty curve.
// Each row is composed from the curve's obstacle ids and kept only once the solver has played it
// in the content, after the rows kept before it in its location, and proved it passable with no
// faulty declared move.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <unistd.h>

#include "engine/SceneObject.h"

#include "content/import/ObstacleId.h"
#include "objects/Providers.h"
#include "tools/ToolCommand.h"
#include "tools/ToolContent.h"
#include "tools/generator/LevelGenerator.h"
#include "tools/solver/LevelSolver.h"
#include "util/Extensions.h"

namespace lightfoot::tool {

namespace {

// The fields are bound to the command-line options in AddGenerateCommand, and the initial values
// here are the defaults the help prints.
struct GenerateOptions {
  std::string curve;
  std::string out;       // the level table written
  std::string location;  // only this location's rows; empty: all
  std::uint32_t seed = 1;
  int tries = 24;
  int jobs = 2;  // candidates proved at once
};

// A field goes out bare unless it holds a comma, a quote or a line break; then it is wrapped in
// quotes and each inner quote is doubled, so `a "b"` becomes `"a ""b"""`.
std::string Cell(const std::string& text) {
  if (text.find_first_of(",\"\n\r") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

// The declared moves of every id the curve names; false naming the first id with no template.
bool MovesOfIds(const Content& content, const std::vector<generator::CurvePoint>& curve,
                std::map<std::string, int>& moves, std::string* error) {
  for (const auto& point : curve) {
    // The three lists are checked alike, so an id that is only introduced or only placed last
    // needs a template too.
    for (const auto* list : {&point.pool, &point.introduce, &point.last}) {
      for (const std::string& id : *list) {
        if (moves.count(id)) continue;
        const engine::SceneObject* prefab = content.store.Get(ObstacleId::Parse(id).ResourcePath());
        const auto* provider = prefab ? prefab->GetComponent<ObstacleProvider>() : nullptr;
        if (!provider || provider->value.moves.empty()) {
          *error = fmt::format("{0} ({1}): the id {2} names no obstacle template", point.mission,
                               point.location, id);
          return false;
        }
        // At least 1, as a template without moves was refused above.
        moves[id] = static_cast<int>(provider->value.moves.size());
      }
    }
  }
  return true;
}

// Proves candidates in a scratch copy of the content: the location's levels are the kept rows
// and the candidates after them, with fresh obstacle records (no hints); the solver plays only
// the candidates' levels.
class ScratchProver {
 public:
  // Keeps references to the content and the options, so both must outlive the prover. No folder
  // exists until the first call needs one.
  ScratchProver(const Content& content, std::string contentFolder, const GenerateOptions& options)
      : content_(content), contentFolder_(std::move(contentFolder)), options_(options) {}

  // remove_all deletes the templates link itself and does not follow it, so the real templates
  // stay. The error code overload keeps a failed removal from throwing out of the destructor.
  ~ScratchProver() {
    std::error_code ignored;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
  }

  // False means the proving itself could not be done, with the reason in *error. A candidate that
  // fails is no error: the call returns true and its entry in `proved` is false.
  bool operator()(const std::string& location, const std::vector<std::vector<std::string>>& kept,
                  const std::vector<std::vector<std::string>>& candidates,
                  std::vector<bool>& proved, std::string* error) {
    // The folder is made once and reused; each later call writes a new config.json into it.
    if (folder_.empty() && !MakeFolder(error)) return false;
    // A copy, so the levels and clue replaced below never reach the loaded content, and every call
    // starts from the same configuration.
    Configuration config = content_.config;
    Configuration::Location* target = nullptr;
    for (auto& entry : config.locations) {
      if (entry.id == location) target = &entry;
    }
    if (!target) {
      *error = fmt::format("the content has no location \"{0}\"", location);
      return false;
    }
    // Kept rows go first, so candidate c becomes level kept.size() + c: with 3 kept rows and 2
    // candidates, the candidates are levels 3 and 4.
    std::vector<std::vector<std::string>> rows = kept;
    rows.insert(rows.end(), candidates.begin(), candidates.end());
    target->levels.resize(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
      // The same "/" form that RunGenerate writes in the obstacles column.
      target->levels[i].data = fmt::format("{0}", fmt::join(rows[i], "/"));
      target->levels[i].obstacles.clear();
    }
    // One letter per level, so the link fixing can place them; which letter does not matter.
    target->clue = std::string(rows.size(), 'A');
    config.FixLinks(content_.store);
    // Skipped while the location has fewer levels than locationKeysCount: with a count of 5, 2
    // kept rows and 2 candidates do not reach it.
    if (static_cast<int>(rows.size()) >= config.locationKeysCount) config.SetLocationKeys(target);
    // The solver is given a folder, not this object, so the configuration has to be on disk before
    // SolveContent runs.
    if (!Save(config, (std::filesystem::path(folder_) / "config.json").string())) {
      *error = "the scratch content cannot be written";
      return false;
    }
    solver::SolverOptions solve;
    solve.contentFolder = folder_;
    solve.location = location;
    solve.jobs = options_.jobs;
    solve.seed = options_.seed;
    for (std::size_t i = kept.size(); i < rows.size(); ++i) {
      solve.levels.push_back(static_cast<int>(i));
    }
    solver::SolverResult result;
    if (!solver::SolveContent(solve, result, error)) return false;
    // Everything starts as unproved, so a candidate the solver returns no level for is not
    // accepted.
    proved.assign(candidates.size(), false);
    for (const auto& level : result.levels) {
      // Turns the level number back into a candidate index. With 3 kept rows level 4 gives 1,
      // while level 2 would wrap round to a huge unsigned value, which the range check below
      // drops.
      const std::size_t candidate = static_cast<std::size_t>(level.level) - kept.size();
      if (candidate >= candidates.size()) continue;
      // A single fault on any obstacle rejects the row, even when the level as a whole can be
      // passed.
      bool faultless = level.passable;
      for (const auto& obstacle : level.obstacles) faultless = faultless && obstacle.faults.empty();
      proved[candidate] = faultless;
    }
    return true;
  }

 private:
  bool MakeFolder(std::string* error) {
    // mkdtemp writes the final name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/lightfoot-generate-XXXXXX";
    if (!::mkdtemp(pattern)) {
      *error = "no temporary folder";
      return false;
    }
    // Set before the link is tried, so the destructor removes the directory even when linking
    // fails.
    folder_ = pattern;
    std::error_code failed;
    // The target is made absolute because a relative link is resolved from the folder that holds
    // the link, not from the working directory.
    std::filesystem::create_directory_symlink(
        std::filesystem::absolute(std::filesystem::path(contentFolder_) / "templates"),
        std::filesystem::path(folder_) / "templates", failed);
    if (failed) *error = "the templates cannot be linked into the scratch content";
    return !failed;
  }

  const Content& content_;
  std::string contentFolder_;
  const GenerateOptions& options_;
  std::string folder_;
};

// Returns the exit code. The output file is opened only after every row has been generated, so a
// failure before that leaves an existing table untouched.
int RunGenerate(const ToolOptions& options, const GenerateOptions& generate) {
  std::vector<generator::CurvePoint> curve;
  std::string error;
  if (!generator::ReadCurve(generate.curve, curve, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  // Filtering comes before MovesOfIds, so ids used only by other locations are not checked and
  // cannot stop the run.
  if (!generate.location.empty()) {
    std::erase_if(curve, [&](const auto& point) { return point.location != generate.location; });
    if (curve.empty()) {
      std::fprintf(stderr, "The curve has no row of location \"%s\"\n", generate.location.c_str());
      return 1;
    }
  }
  Content content;
  if (!Load(options.content, content)) return 1;
  std::map<std::string, int> moves;
  if (!MovesOfIds(content, curve, moves, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }

  // Seeded before Generate is called; the prover hands the same seed to the solver.
  Extensions::Seed(generate.seed);
  ScratchProver prover(content, options.content, generate);
  std::vector<generator::GeneratedRow> rows;
  // std::ref passes the prover itself. A copy made after the first call would share its folder,
  // and the first one destroyed would delete it under the others.
  const bool done = generator::Generate(curve, moves, generate.tries, std::max(generate.jobs, 1),
                                        std::ref(prover), rows, &error);
  // Printed before `done` is looked at, so a run that gives up still shows the rows it had found.
  for (const auto& row : rows) {
    std::fprintf(stderr, "generate: %s (%s): %s, difficulty %.1f (target %.1f), %d tried\n",
                 row.point.mission.c_str(), row.point.location.c_str(),
                 fmt::format("{0}", fmt::join(row.ids, "/")).c_str(), row.difficulty,
                 row.point.difficulty, row.tries);
  }
  if (!done) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }

  std::string table = "mission,location,obstacles,obstaclesCount,clue\n";
  for (const auto& row : rows) {
    // The count is taken from the ids themselves, so both columns agree: three ids a, b and c give
    // `a/b/c,3`.
    table += fmt::format("{0},{1},{2},{3},{4}\n", Cell(row.point.mission), Cell(row.point.location),
                         fmt::join(row.ids, "/"), row.ids.size(), Cell(row.point.clue));
  }
  std::ofstream out(generate.out, std::ios::binary);
  out << table;
  if (!out) {
    std::fprintf(stderr, "%s: cannot be written\n", generate.out.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

ToolCommand AddGenerateCommand(CLI::App& app, const ToolOptions& options) {
  // Shared because CLI11 writes into these fields while parsing, after this function has returned;
  // the copy in the returned callback keeps them alive until the command runs.
  auto generate = std::make_shared<GenerateOptions>();
  auto* command = app.add_subcommand(
      "generate", "Write level-table rows from a difficulty curve, each proved by the solver");
  command->add_option("--curve", generate->curve, "The difficulty curve (CSV)")
      ->required()
      ->check(CLI::ExistingFile);
  command->add_option("--out", generate->out, "The level table to write")->required();
  command->add_option("--location", generate->location, "Only the curve's rows of this location");
  command->add_option("--seed", generate->seed, "Seed of the draws and of the solver's runs")
      ->capture_default_str();
  command->add_option("--tries", generate->tries, "Candidates per row before giving up")
      ->capture_default_str()
      ->check(CLI::PositiveNumber);
  command->add_option("--jobs", generate->jobs, "Candidates proved at the same time")
      ->capture_default_str()
      ->check(CLI::PositiveNumber);
  // `options` is captured by reference and read only when the command runs, so it must outlive the
  // returned command.
  return {command, [&options, generate] { return RunGenerate(options, *generate); }};
}

}  // namespace lightfoot::tool
