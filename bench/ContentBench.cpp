// What the installed content costs at start-up: reading every template and the configuration
// and checking every reference, as the loading scene does. The budget: under 0.1 s.
//
//   BM_LoadInstalledContent   one whole load; counters: locations, levels, templates.
#include <benchmark/benchmark.h>

#include "engine/ComponentRegistry.h"
#include "engine/TemplateStore.h"

#include "content/ContentLoader.h"
#include "objects/GameComponents.h"

namespace {

void BM_LoadInstalledContent(benchmark::State& state) {
  engine::ComponentRegistry registry;
  lightfoot::RegisterGameComponents(registry);
  engine::TemplateStore store;
  lightfoot::Configuration config;
  for (auto _ : state) {
    config = lightfoot::LoadContent(LF_INSTALLED_CONTENT, store, registry);
    benchmark::DoNotOptimize(config);
  }
  std::size_t levels = 0;
  for (const auto& location : config.locations) levels += location.levels.size();
  state.counters["locations"] = static_cast<double>(config.locations.size());
  state.counters["levels"] = static_cast<double>(levels);
  state.counters["templates"] = static_cast<double>(store.Count());
}
BENCHMARK(BM_LoadInstalledContent)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
