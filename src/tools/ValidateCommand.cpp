// lightfoot-tool validate: the content load checks, then Validate() (link fixing, key
// distribution and its warnings) on the loaded copy, then the level solver on every level: content
// that loads but that nobody can finish is refused too. Exits 1 listing every problem; the
// content folder is never written.

#include <cstdio>
#include <memory>
#include <string>

#include "engine/Log.h"

#include "content/import/ImportError.h"
#include "tools/ToolCommand.h"
#include "tools/ToolContent.h"
#include "tools/solver/LevelSolver.h"

namespace lightfoot::tool {

namespace {

int RunValidate(const ToolOptions& options, int jobs) {
  Content content;
  if (!Load(options.content, content)) return 1;
  int problems = 0;
  const auto counter = engine::Log::AddSink([&problems](engine::LogLevel level, std::string_view) {
    if (level != engine::LogLevel::Info) ++problems;
  });
  try {
    content.config.Validate(content.store);
  } catch (const ImportError& error) {
    engine::Log::Error("{0}", error.what());
  }
  engine::Log::RemoveSink(counter);
  // The solver plays every level with the real game and says which cannot be passed.
  solver::SolverOptions settings;
  settings.contentFolder = options.content;
  settings.jobs = jobs;
  solver::SolverResult result;
  std::string error;
  if (!solver::SolveContent(settings, result, &error)) {
    std::fprintf(stderr, "The levels cannot be played: %s\n", error.c_str());
    ++problems;
  }
  for (const auto& level : result.levels) {
    if (!level.passable) {
      std::fprintf(stderr, "Location %s level %d cannot be passed: %s\n", level.location.c_str(),
                   level.level + 1, level.failure.c_str());
      ++problems;
    }
    for (const auto& obstacle : level.obstacles) {
      for (const auto& fault : obstacle.faults) {
        // The fault names its obstacle: "obstacle 0 (S1): the declared move Down does ..."
        std::fprintf(stderr, "Location %s level %d: %s\n", level.location.c_str(), level.level + 1,
                     fault.c_str());
        ++problems;
      }
    }
  }
  if (problems > 0) {
    std::fprintf(stderr, "%d problem(s) in the content folder %s\n", problems,
                 options.content.c_str());
    return 1;
  }
  std::printf("Content valid: %s (%zu levels passable)\n", options.content.c_str(),
              result.levels.size());
  return 0;
}

}  // namespace

ToolCommand AddValidateCommand(CLI::App& app, const ToolOptions& options) {
  auto* command = app.add_subcommand(
      "validate", "Check the content, run the level links and key checks, and solve every level");
  auto jobs = std::make_shared<int>(2);
  command->add_option("--jobs", *jobs, "Levels solved at the same time")->capture_default_str();
  return {command, [&options, jobs] { return RunValidate(options, *jobs); }};
}

}  // namespace lightfoot::tool
