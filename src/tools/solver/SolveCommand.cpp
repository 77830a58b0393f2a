// lightfoot-tool solve: proves every level of the content passable by playing it headless with
// the real game and searching the swipe that clears each obstacle. Prints one block per level and
// a difficulty table per location; --csv writes one row per obstacle. Exits 1 naming every
// obstacle that cannot be passed and every declared move that does not clear its obstacle.

#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "core/DailyChallenge.h"
#include "tools/ToolCommand.h"
#include "tools/solver/LevelSolver.h"

namespace lightfoot::tool {

namespace {

// Holds the options as typed. The endless and daily texts stay unparsed until RunSolve reads them,
// so the command itself reports a malformed one.
struct SolveOptions {
  std::string location;
  std::string csv;
  int jobs = 2;
  std::uint32_t seed = 1;
  std::vector<std::string> endless;  // "SEED:FIRST:COUNT"
  std::vector<std::string> daily;    // "YYYY-MM-DD"
};

// "SEED:FIRST:COUNT" (FIRST and COUNT may be left out: 0 and 20).
std::optional<solver::EndlessStretch> ParseStretch(const std::string& text) {
  // Only a stretch that passes every check is returned; otherwise the result is empty and the
  // caller reports the text.
  solver::EndlessStretch stretch;
  unsigned long long seed = 0;
  int first = 0;
  int count = 20;
  // sscanf fills the fields in order and leaves those it does not reach at their defaults: "7"
  // gives first 0 and count 20, "7:40" gives first 40 and count 20. Text with no leading number
  // reads no field and is refused.
  const int read = std::sscanf(text.c_str(), "%llu:%d:%d", &seed, &first, &count);
  // The seed is read into a wider type so that 4294967296 is refused here; the cast below would
  // otherwise turn it into 0. The cap on count bounds the work one option can ask for.
  if (read < 1 || seed > 0xFFFFFFFFull || first < 0 || count < 1 || count > 100000) {
    return std::nullopt;
  }
  stretch.seed = static_cast<std::uint32_t>(seed);
  stretch.first = first;
  stretch.count = count;
  return stretch;
}

// Joins the names with single spaces and gives "-" for an empty list, so a column of the report or
// the CSV is not left blank.
std::string Moves(const std::vector<SwipeDirection>& moves) {
  std::string text;
  for (auto move : moves) text += (text.empty() ? "" : " ") + std::string(SwipeDirectionName(move));
  return text.empty() ? "-" : text;
}

// Lists the moves that clear the obstacle, leaving out those with a window of 0. A declared move
// with a window of 12 gets "(12)" after its name. A move that works without being declared gets
// "(+)", except on a tutorial obstacle, where its window is printed too.
std::string Clearing(const solver::ObstacleReport& obstacle) {
  std::string text;
  for (const auto& move : obstacle.moves) {
    if (move.window == 0) continue;
    text += (text.empty() ? "" : " ") + std::string(SwipeDirectionName(move.direction));
    text += move.declared || obstacle.tutorial ? fmt::format("({0})", move.window) : "(+)";
  }
  return text.empty() ? "-" : text;
}

void PrintLevel(const solver::LevelReport& level) {
  // Levels are numbered from 0 in the report structures and from 1 in what people read, hence the
  // + 1 here and in the other outputs.
  fmt::print("location {0} level {1}: {2}; speed {3:.1f}; tightest window {4} frames\n",
             level.location, level.level + 1, level.passable ? "passable" : "NOT PASSABLE",
             level.speed, level.tightestWindow);
  for (const auto& o : level.obstacles) {
    fmt::print("  {0}. {1:<8} {2:<14} declared {3:<22} clears {4:<28} window {5}{6}\n", o.index,
               o.id, o.kind, Moves(o.declared), Clearing(o), o.window, o.waits ? " (waits)" : "");
    for (const auto& fault : o.faults) fmt::print("     fault: {0}\n", fault);
  }
  if (!level.failure.empty()) fmt::print("  cannot be passed: {0}\n", level.failure);
}

void PrintCurves(const std::vector<solver::LevelReport>& levels) {
  std::string current;
  for (const auto& level : levels) {
    // A heading is printed whenever the location differs from that of the level before, so the
    // levels of one location must be adjacent in the list or its heading appears again.
    if (level.location != current) {
      current = level.location;
      fmt::print("\ndifficulty of location {0}\n", current);
      fmt::print("  level  obstacles  speed  tightest  mean window  passable\n");
    }
    int windows = 0;
    int counted = 0;
    for (const auto& o : level.obstacles) {
      // The mean covers passable obstacles only: windows of 10 and 20 beside an impassable
      // obstacle give 15.0, not 10.0. With none passable the table shows 0.0 instead of dividing
      // by zero.
      if (o.passable) {
        windows += o.window;
        ++counted;
      }
    }
    fmt::print("  {0:>5}  {1:>9}  {2:>5.1f}  {3:>8}  {4:>11.1f}  {5}\n", level.level + 1,
               level.obstacles.size(), level.speed, level.tightestWindow,
               counted ? static_cast<double>(windows) / counted : 0.0,
               level.passable ? "yes" : "no");
  }
}

bool WriteCsv(const std::string& path, const std::vector<solver::LevelReport>& levels) {
  // Opening replaces an existing file. If it fails, the stream stays in a failed state and the
  // writes do nothing, so the test at the end reports it.
  std::ofstream out(path);
  out << "location,level,obstacle,id,kind,speed,declared,clearing,chosen,window,waits,passable\n";
  for (const auto& level : levels) {
    for (const auto& o : level.obstacles) {
      out << level.location << ',' << level.level + 1 << ',' << o.index << ',' << o.id << ','
          << o.kind << ',' << fmt::format("{0:.2f}", level.speed) << ',' << Moves(o.declared) << ','
          << Clearing(o) << ',' << SwipeDirectionName(o.chosen) << ',' << o.window << ','
          << (o.waits ? "yes" : "no") << ',' << (o.passable ? "yes" : "no") << '\n';
    }
  }
  return static_cast<bool>(out);
}

// Parses the stretches and days before solving, so a mistyped one ends the command at once. The
// full report goes to standard output first, then the optional CSV, and last the failures to
// standard error.
int RunSolve(const ToolOptions& options, const SolveOptions& solve) {
  solver::SolverOptions settings;
  settings.contentFolder = options.content;
  settings.location = solve.location;
  settings.jobs = solve.jobs;
  settings.seed = solve.seed;
  for (const std::string& text : solve.endless) {
    const auto stretch = ParseStretch(text);
    if (!stretch) {
      std::fprintf(stderr, "solve: --endless %s: expected SEED:FIRST:COUNT\n", text.c_str());
      return 1;
    }
    settings.endless.push_back(*stretch);
  }
  for (const std::string& text : solve.daily) {
    const auto day = daily::ParseDay(text);
    if (!day) {
      std::fprintf(stderr, "solve: --daily %s: expected YYYY-MM-DD\n", text.c_str());
      return 1;
    }
    settings.dailyDays.push_back(*day);
  }
  solver::SolverResult result;
  std::string error;
  if (!solver::SolveContent(settings, result, &error)) {
    std::fprintf(stderr, "solve: %s\n", error.c_str());
    return 1;
  }
  // One counts levels and the other single fault messages; a level that can be passed but has a
  // fault still makes the command fail.
  int impassable = 0;
  int faults = 0;
  for (const auto& level : result.levels) {
    PrintLevel(level);
    if (!level.passable) ++impassable;
    for (const auto& o : level.obstacles) faults += static_cast<int>(o.faults.size());
  }
  PrintCurves(result.levels);
  fmt::print(
      "\n{0} levels solved in {1:.2f} s: {2} frames simulated, {3:.0f} simulated seconds "
      "per second\n",
      result.levels.size(), result.wallSeconds, result.frames,
      result.SimulatedSecondsPerWallSecond());
  // Standard output is buffered, so it is flushed here to keep the report ahead of the error lines
  // when both go to the same place.
  std::fflush(stdout);
  if (!solve.csv.empty() && !WriteCsv(solve.csv, result.levels)) {
    std::fprintf(stderr, "%s: cannot be written\n", solve.csv.c_str());
    return 1;
  }
  // The failures are repeated on standard error, where they stay visible when the report is
  // redirected to a file.
  for (const auto& level : result.levels) {
    if (!level.passable) {
      std::fprintf(stderr, "location %s level %d cannot be passed: %s\n", level.location.c_str(),
                   level.level + 1, level.failure.c_str());
    }
    for (const auto& o : level.obstacles) {
      for (const auto& fault : o.faults) {
        std::fprintf(stderr, "location %s level %d: %s\n", level.location.c_str(), level.level + 1,
                     fault.c_str());
      }
    }
  }
  return impassable > 0 || faults > 0 ? 1 : 0;
}

}  // namespace

ToolCommand AddSolveCommand(CLI::App& app, const ToolOptions& options) {
  // The parser writes into these fields by reference after this function has returned. The
  // returned action shares ownership of them, so it must be kept until parsing is over. `options`
  // is captured by reference and must outlive the action too.
  auto solve = std::make_shared<SolveOptions>();
  auto* command = app.add_subcommand(
      "solve", "Play every level headless and prove that each obstacle can be passed");
  command->add_option("--location", solve->location, "Only the levels of this location");
  command->add_option("--csv", solve->csv, "Also write one row per obstacle to this CSV file");
  // A value outside 1 to 64 is rejected while parsing, so RunSolve does not check it.
  command->add_option("--jobs", solve->jobs, "Levels solved at the same time")
      ->check(CLI::Range(1, 64))
      ->capture_default_str();
  command->add_option("--seed", solve->seed, "Seed of the game's random generator")
      ->capture_default_str();
  command->add_option("--endless", solve->endless,
                      "Instead of the levels: a stretch of an endless run, SEED:FIRST:COUNT "
                      "(COUNT obstacles of the run of SEED from obstacle FIRST); may repeat");
  command->add_option(
      "--daily", solve->daily,
      "Instead of the levels: the daily challenge of a day, YYYY-MM-DD; may repeat");
  return {command, [&options, solve] { return RunSolve(options, *solve); }};
}

}  // namespace lightfoot::tool
