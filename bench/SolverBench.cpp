// The level solver on the installed content (every level of every location), two levels at a
// time as on a two-core machine. The budget: the whole installed content in under a minute.
//
//   BM_SolveInstalledContent   wall time of one full solve; counters: levels, frames simulated
//                              and simulated seconds per wall second.
#include <benchmark/benchmark.h>

#include "tools/solver/LevelSolver.h"

namespace {

void BM_SolveInstalledContent(benchmark::State& state) {
  lightfoot::solver::SolverOptions options;
  options.contentFolder = LF_INSTALLED_CONTENT;
  options.jobs = static_cast<int>(state.range(0));
  lightfoot::solver::SolverResult result;
  for (auto _ : state) {
    result = {};
    std::string error;
    if (!lightfoot::solver::SolveContent(options, result, &error)) {
      state.SkipWithError(error.c_str());
      return;
    }
  }
  int passable = 0;
  for (const auto& level : result.levels) passable += level.passable ? 1 : 0;
  state.counters["levels"] = static_cast<double>(result.levels.size());
  state.counters["passable"] = passable;
  state.counters["frames"] = static_cast<double>(result.frames);
  state.counters["sim_s_per_s"] = result.SimulatedSecondsPerWallSecond();
}
BENCHMARK(BM_SolveInstalledContent)->Arg(2)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
