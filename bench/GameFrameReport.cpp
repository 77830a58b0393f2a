// Drawn frame times of the real game scene: the start screen over the corridor ("menu") and a
// level in play ("play"), or the level failed / complete screens over it, at the window size asked
// for, with vsync and frame pacing off. Prints the median, the 90th percentile and the frames per
// second, the time from process start to the first presented frame, and the peak resident memory.
// Run it under a display with Mesa's software renderer on two pinned threads, as the budgets are
// stated:
//   LP_NUM_THREADS=2 taskset -c 0,1 scripts/xvfb-run-tests --
//     build/release/bench/bench_game_frames --width 540 --height 960 --mode play
// (one command line)
// In "play" the agent wears the shield booster throughout, renewed before it runs out: nothing in
// the levels waits for a swipe, and the bench has no player, so an unshielded agent dies within
// seconds and the frames would time the death screen instead of the level.
// --screenshot path.png writes the last measured frame. After the game's frames the same window
// draws as many bare frames (clear and present only), and the report closes with the game's
// median over the bare median: "ratio to bare frame: X". --render-scale draws the 3D scene at
// that share of the window's pixels each way (the stored setting "render_scale" of the game).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>
#include <fmt/format.h>
#include <glm/vec2.hpp>
#include <sys/resource.h>
#include <unistd.h>

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/sdl/DesktopBackend.h"

#include "app/GameScene.h"
#include "content/ContentLoader.h"
#include "core/GameManager.h"
#include "objects/GameComponents.h"
#include "save/GameData.h"
#include "services/FirebaseManager.h"
#include "services/ServiceSettings.h"
#include "systems/Startup.h"
#include "ui/LevelCompleteScreen.h"
#include "ui/UIManager.h"
#include "util/Extensions.h"

namespace {

// Seconds since this process was started, from the kernel's start time (clock ticks since boot).
double SecondsSinceProcessStart() {
  std::ifstream stat("/proc/self/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const size_t close = text.rfind(')');
  if (close == std::string::npos) return -1.0;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  // Field 3 (state) is the first after the name; the start time is field 22.
  for (int i = 3; i < 22 && fields >> field; ++i) {
  }
  unsigned long long startTicks = 0;
  fields >> startTicks;
  double uptime = 0.0;
  std::ifstream("/proc/uptime") >> uptime;
  return uptime - static_cast<double>(startTicks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Processor time of the whole process (every thread: the software renderer's too), in ms; on a
// busy machine it tells the cost of the frames better than the wall clock does.
double ProcessCpuMs() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return (static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
          static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3);
}

double Percentile(std::vector<double> values, double fraction) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  const size_t index = std::min(values.size() - 1,
                                static_cast<size_t>(fraction * static_cast<double>(values.size())));
  return values[index];
}

struct BenchOptions {
  int width = 540, height = 960, frames = 300, warmup = 60;
  std::string mode = "play", screenshot;
  int location = -1, level = 0, renderScale = 100;
};

void AddOptions(CLI::App& cli, BenchOptions& options) {
  cli.add_option("--width", options.width);
  cli.add_option("--height", options.height);
  cli.add_option("--frames", options.frames, "Frames measured")->check(CLI::PositiveNumber);
  cli.add_option("--warmup", options.warmup,
                 "Frames run before measuring (after the level starts)");
  cli.add_option("--mode", options.mode, "menu, play, or the level failed / complete screens")
      ->check(CLI::IsMember({"menu", "play", "failed", "complete"}));
  cli.add_option("--screenshot", options.screenshot);
  cli.add_option("--location", options.location,
                 "Index of the location to play (default: the saved one)");
  cli.add_option("--level", options.level, "Level of that location");
  cli.add_option("--render-scale", options.renderScale,
                 "Percent of the window's pixels the 3D scene has")
      ->check(CLI::Range(50, 100));
}

// A fresh data folder with the first-run questions answered, so the menu comes up at once.
std::filesystem::path MakeDataFolder(int renderScale) {
  const std::filesystem::path data =
      std::filesystem::temp_directory_path() / fmt::format("lf-frames-{0}", getpid());
  std::filesystem::create_directories(data);
  std::ofstream(data / "settings.prefs.json") << fmt::format(
      R"({{"initialLaunch":1,"music":1,"prefsVersion":1,"sound":1,"terms":1,"consent":1,)"
      R"("render_scale":{0}}})",
      renderScale);
  return data;
}

// Through the start sequence until a screen shows over the corridor.
void RunToFirstScreen(engine::Engine& engine, engine::DesktopBackend& backend,
                      const lightfoot::GameScene& scene) {
  for (int i = 0; i < 600 && !(scene.startup->IsStarted() && scene.ui->GetActiveScreens() != "");
       ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    engine.Run(backend, 1);
    // LF_BENCH_TRACE=1 lists the slow frames of the start (the start sequence's frame).
    const double took =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    if (std::getenv("LF_BENCH_TRACE") && took > 5.0) {
      std::fprintf(stderr, "start frame %d took %.1f ms\n", i, took);
    }
  }
}

// From the first screen to what the mode measures: the menu, a level in play, or the level
// failed / complete screens over it.
void EnterMode(engine::Engine& engine, engine::DesktopBackend& backend,
               const lightfoot::GameScene& scene, lightfoot::Configuration& config,
               const BenchOptions& options) {
  lightfoot::GameManager& game = *scene.gameManager;
  if (options.location >= 0 && options.location < static_cast<int>(config.locations.size())) {
    game.SetLocation(&config.locations[static_cast<size_t>(options.location)]);
    game.SetLevel(options.level);
  }
  if (options.mode == "menu") {
    // A returning player's menu: the start screen with the roadmap.
    scene.gameData->Progress().completeTutorial = true;
    game.ShowStartScreen();
  } else {
    game.Play();
    if (options.mode == "play") game.SetHasShield(true);
  }
  // Run(0) would run until the game quits.
  if (options.warmup > 0) engine.Run(backend, static_cast<std::uint64_t>(options.warmup));
  if (options.mode == "failed") {
    game.GameOver(lightfoot::TriggerType::Laser);
    engine.Run(backend, 150);  // through the death screen
  } else if (options.mode == "complete") {
    if (auto* screen = scene.ui->GetScreen<lightfoot::LevelCompleteScreen>()) {
      screen->SetLevelReward(40);
    }
    game.CompleteLevel();
    game.ShowCompleteScreen();
    engine.Run(backend, 150);  // until the no-thanks button shows
  }
}

// The game's frame times, then the bare frame's in the same window at the same size (ms), and
// the processor time per frame of each.
struct Measured {
  std::vector<double> times, bare;
  double gameCpu = 0.0, bareCpu = 0.0;
};

// Game seconds between renewals of the play mode's shield: well inside its duration (5 s in the
// installed content), so it never lapses within a frame.
constexpr double ShieldRenewalSeconds = 2.0;

Measured MeasureFrames(engine::Engine& engine, engine::DesktopBackend& backend,
                       lightfoot::GameManager& game, const BenchOptions& options) {
  Measured measured;
  const int frames = options.frames;
  measured.times.reserve(static_cast<size_t>(frames));
  const double cpuBefore = ProcessCpuMs();
  double shieldedAt = -ShieldRenewalSeconds;
  for (int i = 0; i < frames; ++i) {
    if (!options.screenshot.empty() && i == frames - 1) {
      backend.RequestScreenshot(options.screenshot, 1);
    }
    if (options.mode == "play" && engine::Time::GameTime() - shieldedAt >= ShieldRenewalSeconds) {
      game.SetHasShield(false);  // restarts the shield's timer
      game.SetHasShield(true);
      shieldedAt = engine::Time::GameTime();
    }
    const auto before = std::chrono::steady_clock::now();
    engine.Run(backend, 1);
    measured.times.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before)
            .count());
  }
  measured.gameCpu = (ProcessCpuMs() - cpuBefore) / frames;
  measured.bare.reserve(static_cast<size_t>(frames));
  for (int i = 0; i < frames; ++i) {
    const auto before = std::chrono::steady_clock::now();
    backend.DrawBareFrame();
    measured.bare.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before)
            .count());
  }
  measured.bareCpu = (ProcessCpuMs() - cpuBefore) / frames - measured.gameCpu;
  return measured;
}

void PrintReport(const BenchOptions& options, const Measured& measured, glm::ivec2 drawable,
                 const std::string& screens, const std::string& state, double firstFrame) {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const std::vector<double>& times = measured.times;
  double total = 0.0;
  for (double t : times) total += t;
  fmt::print(
      "mode {0} {1}x{2}: median {3:.2f} ms, p90 {4:.2f} ms, {5:.0f} fps over {6} frames "
      "(screens: {7}; state {8}); first frame {9:.3f} s after process start; peak RSS {10:.1f} "
      "MB\n",
      options.mode, drawable.x, drawable.y, Percentile(times, 0.5), Percentile(times, 0.9),
      1000.0 * static_cast<double>(times.size()) / total, times.size(), screens, state, firstFrame,
      static_cast<double>(usage.ru_maxrss) / 1024.0);
  const double bareMedian = Percentile(measured.bare, 0.5);
  fmt::print("bare frame {0}x{1}: median {2:.2f} ms, p90 {3:.2f} ms\n", drawable.x, drawable.y,
             bareMedian, Percentile(measured.bare, 0.9));
  fmt::print("processor time per frame (all threads): game {0:.2f} ms, bare {1:.2f} ms\n",
             measured.gameCpu, measured.bareCpu);
  fmt::print("ratio to bare frame: {0:.2f}\n",
             bareMedian > 0.0 ? Percentile(times, 0.5) / bareMedian : 0.0);
}

}  // namespace

// A benchmark that fails stops with the exception's message.
int main(int argc, char** argv) {  // NOLINT(bugprone-exception-escape)
  const auto processClock = std::chrono::steady_clock::now();
  const double startedBeforeMain = SecondsSinceProcessStart();
  BenchOptions options;
  CLI::App cli{"Frame times of the game scene in a window."};
  AddOptions(cli, options);
  CLI11_PARSE(cli, argc, argv);
  const std::filesystem::path data = MakeDataFolder(options.renderScale);

  // Where the time to the first frame goes, phase by phase.
  std::vector<std::pair<const char*, double>> phases;
  auto sinceStart = [&] {
    return startedBeforeMain +
           std::chrono::duration<double>(std::chrono::steady_clock::now() - processClock).count();
  };
  auto mark = [&](const char* phase) { phases.emplace_back(phase, sinceStart()); };
  mark("main");
  lightfoot::Extensions::Seed(7);
  engine::EngineSettings settings;
  settings.dataPath = data.string();
  settings.contentPath = lightfoot::DefaultContentFolder();
  settings.version = "bench";
  engine::Engine engine(settings);
  engine::ComponentRegistry registry;
  lightfoot::RegisterGameComponents(registry);
  lightfoot::Configuration config =
      lightfoot::LoadContent(settings.contentPath, engine.Templates(), registry);
  mark("content");
  const lightfoot::ServiceSettings services =
      lightfoot::ServiceSettings::Load(settings.contentPath, settings.dataPath);
  lightfoot::FirebaseManager::Configure(services, settings.dataPath, "bench");
  lightfoot::GameScene scene =
      lightfoot::BuildGameScene(engine, config, services.connectionProbeUrl);

  mark("scene");
  engine::DesktopOptions desktop;
  desktop.width = options.width;
  desktop.height = options.height;
  desktop.vsync = false;
  desktop.limitFrameRate = false;
  desktop.audio = false;
  std::unique_ptr<engine::DesktopBackend> backend = engine::CreateDesktopBackend(desktop);
  if (!backend) {
    std::fprintf(stderr, "bench_game_frames: no window (is DISPLAY set?)\n");
    return 1;
  }
  mark("window");
  engine.Run(*backend, 1);
  mark("frame");
  const double firstFrame = sinceStart();

  RunToFirstScreen(engine, *backend, scene);
  mark("screen");  // the frame that first shows a screen over the corridor
  EnterMode(engine, *backend, scene, config, options);
  const Measured measured = MeasureFrames(engine, *backend, *scene.gameManager, options);
  const std::string screens = scene.ui->GetActiveScreens();
  const std::string state(lightfoot::GameStateName(scene.gameManager->State()));
  glm::ivec2 drawable{0, 0};
  backend->DrawableSize(drawable.x, drawable.y);
  engine.Shutdown();
  lightfoot::FirebaseManager::Shutdown();
  PrintReport(options, measured, drawable, screens, state, firstFrame);
  std::string timeline;
  for (const auto& [phase, at] : phases) timeline += fmt::format(" {0} {1:.3f}", phase, at);
  fmt::print("first frame timeline (s after process start):{0}\n", timeline);
  std::error_code ignored;
  std::filesystem::remove_all(data, ignored);
  return 0;
}
