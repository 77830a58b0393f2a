// A level in play, headless: the real game scene on the test fixture content, played by the
// autoplay bot.
//
//   BM_EmptyWorldFrame     one run of an ECS group with no systems over an empty world.
//   BM_StartStateFrame     one engine frame of the game scene on the start screen: the six
//                          run-systems registered, nothing moving.
//   BM_RunningLevelFrame   one engine frame while a level runs (obstacles scrolling, pooled
//                          props, the player moving); reports heap allocations per frame.
//   BM_WholeLevels         whole levels from the start screen to the level-complete screen;
//                          reports simulated seconds per wall second.
#include <chrono>
#include <cstdlib>
#include <filesystem>

#include <benchmark/benchmark.h>

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/StoredSettings.h"
#include "engine/headless/HeadlessBackend.h"

#include "ecs/Systems.h"
#include "ecs/World.h"

#include "CountingAllocator.h"
#include "app/AutoPlayer.h"
#include "app/GameScene.h"
#include "content/ContentLoader.h"
#include "core/GameManager.h"
#include "objects/GameComponents.h"
#include "services/Advertisement.h"
#include "services/FirebaseManager.h"
#include "services/ServiceSettings.h"
#include "systems/Startup.h"
#include "util/Extensions.h"

namespace {

// One game on the fixture content in a fresh data folder, the first run already answered.
struct Game {
  explicit Game(int levels) {
    lightfoot::Advertisement::Shutdown();
    lightfoot::Extensions::Seed(1);
    dataDir =
        std::filesystem::temp_directory_path() / ("lightfoot-bench-" + std::to_string(std::rand()));
    std::filesystem::create_directories(dataDir);
    engine::EngineSettings settings;
    settings.dataPath = dataDir.string();
    settings.contentPath = LF_FIXTURE_CONTENT;
    engine = std::make_unique<engine::Engine>(settings);
    engine::CurrentSettings().SetInt("prefsVersion", 1);
    engine::CurrentSettings().SetInt("terms", 1);
    engine::CurrentSettings().SetInt("consent", 1);
    lightfoot::RegisterGameComponents(registry);
    config = lightfoot::LoadContent(LF_FIXTURE_CONTENT, engine->Templates(), registry);
    lightfoot::FirebaseManager::Configure(lightfoot::ServiceSettings{}, dataDir.string(), "bench",
                                          false);
    scene = lightfoot::BuildGameScene(*engine, config, "");
    if (levels == 0) return;  // nobody plays: the game stays on its first screen
    bot = engine->GetScene().CreateObject("Bot")->AddComponent<lightfoot::AutoPlayer>();
    bot->backend = &backend;
    bot->startup = scene.startup;
    bot->levels = levels;
  }
  ~Game() {
    engine->Shutdown();
    lightfoot::FirebaseManager::Shutdown();
    engine.reset();
    std::error_code ignored;
    std::filesystem::remove_all(dataDir, ignored);
  }

  std::filesystem::path dataDir;
  engine::ComponentRegistry registry;
  lightfoot::Configuration config;
  std::unique_ptr<engine::Engine> engine;
  engine::HeadlessBackend backend;
  lightfoot::GameScene scene;
  lightfoot::AutoPlayer* bot = nullptr;
};

// Settles for 30 frames, then times one engine frame per iteration and counts allocations.
void MeasureFrames(benchmark::State& state, Game& game) {
  game.engine->Run(game.backend, 30);
  long long frames = 0;
  const std::uint64_t before = bench::AllocationCount();
  for (auto _ : state) {
    game.engine->Run(game.backend, 1);
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(frames);
}

void BM_EmptyWorldFrame(benchmark::State& state) {
  ecs::World world;
  ecs::Systems group(world);
  group.Init();
  for (auto _ : state) group.Run();
  group.Destroy();
}
BENCHMARK(BM_EmptyWorldFrame)->Unit(benchmark::kNanosecond);

void BM_StartStateFrame(benchmark::State& state) {
  Game game(0);
  for (int frame = 0; frame < 600 && !game.scene.startup->IsStarted(); ++frame) {
    game.engine->Run(game.backend, 1);
  }
  MeasureFrames(state, game);
}
BENCHMARK(BM_StartStateFrame)->Unit(benchmark::kMicrosecond);

void BM_RunningLevelFrame(benchmark::State& state) {
  Game game(1000);
  // Until the first obstacles scroll towards the player.
  for (int frame = 0; frame < 3000 && game.scene.gameManager->State() != lightfoot::GameState::Play;
       ++frame) {
    game.engine->Run(game.backend, 1);
  }
  MeasureFrames(state, game);
  state.counters["still_playing"] =
      game.scene.gameManager->State() == lightfoot::GameState::Play ? 1 : 0;
}
// A fixture level lasts some 400 frames: measure 240 of them, all inside the level.
BENCHMARK(BM_RunningLevelFrame)->Unit(benchmark::kMicrosecond)->Iterations(240)->Repetitions(5);

void BM_WholeLevels(benchmark::State& state) {
  double simulated = 0;
  double wall = 0;
  for (auto _ : state) {
    Game game(3);
    const auto start = std::chrono::steady_clock::now();
    std::uint64_t frames = 0;
    while (!game.bot->IsDone() && frames < 60000) {
      game.engine->Run(game.backend, 60);
      frames += 60;
    }
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    simulated += static_cast<double>(frames) * static_cast<double>(game.backend.GetFrameTime());
  }
  state.counters["simulated_s_per_wall_s"] = simulated / wall;
}
BENCHMARK(BM_WholeLevels)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
