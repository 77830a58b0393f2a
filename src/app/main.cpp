// lightfoot: the game. Reads the command line, loads the content (refusing to start when it is
// broken), starts the services, builds the game scene and runs it in a window, or headless when
// asked or when no window can be opened.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "engine/App.h"
#include "engine/ComponentRegistry.h"
#include "engine/ContentError.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/sdl/DesktopBackend.h"

#include "app/AutoPlayer.h"
#include "app/GameScene.h"
#include "content/ContentLoader.h"
#include "content/GameComponents.h"
#include "core/GameManager.h"
#include "core/Startup.h"
#include "services/Advertisement.h"
#include "services/FirebaseManager.h"
#include "services/ServiceSettings.h"
#include "util/Extensions.h"

namespace {

constexpr const char* Version = "0.1.0";

std::string DefaultDataFolder() { return engine::App::DefaultDataPath("lightfoot"); }

struct Options {
  bool headless = false;
  std::uint64_t frames = 0;
  std::optional<std::uint32_t> seed;
  std::string dataDir = DefaultDataFolder();
  std::string contentDir = lightfoot::DefaultContentFolder();
  engine::DesktopOptions desktop;
  std::string autoplay;
  int levels = 1;
};

}  // namespace

int main(int argc, char** argv) {
  Options options;
  CLI::App cli{"Lightfoot: swipe past lasers, cameras and flames at the right moment."};
  cli.add_flag("--headless", options.headless, "Run without a window (fixed 1/60 s frames)");
  cli.add_option("--frames", options.frames, "Stop after N frames (0: until the game quits)");
  cli.add_option("--seed", options.seed, "Seed of the random generator (default: the clock)");
  cli.add_option("--data-dir", options.dataDir,
                 "Folder for settings, progress, analytics and crash reports")
      ->capture_default_str();
  cli.add_option("--content", options.contentDir, "Content folder")->capture_default_str();
  cli.add_option("--width", options.desktop.width, "Window width")->capture_default_str();
  cli.add_option("--height", options.desktop.height, "Window height")->capture_default_str();
  cli.add_flag("--fullscreen", options.desktop.fullscreen, "Start in full screen (F11 toggles)");
  cli.add_option("--screenshot", options.desktop.screenshotPath,
                 "Write the last of --frames frames to this PNG file");
  CLI::Option* autoplay =
      cli.add_option("--autoplay", options.autoplay,
                     "Let a bot play (headless): correct moves, or =wrong for wrong moves")
          ->expected(0, 1)
          ->check(CLI::IsMember({"", "correct", "wrong"}));
  cli.add_option("--levels", options.levels, "Levels the bot plays")->capture_default_str();
  CLI11_PARSE(cli, argc, argv);
  const bool autoplaying = autoplay->count() > 0;
  if (autoplaying) options.headless = true;

  engine::Log::AddSink(engine::Log::ConsoleSink());
  std::error_code ignored;
  std::filesystem::create_directories(options.dataDir, ignored);
  const std::string logPath = (std::filesystem::path(options.dataDir) / "lightfoot.log").string();
  std::filesystem::remove(logPath, ignored);
  engine::Log::AddSink(engine::Log::FileSink(logPath));

  engine::AudioClipLibrary::Prepare();  // synthesizes the sounds while the content loads

  const auto seed = options.seed.value_or(
      static_cast<std::uint32_t>(std::chrono::system_clock::now().time_since_epoch().count()));
  lightfoot::Extensions::Seed(seed);

  engine::EngineSettings settings;
  settings.dataPath = options.dataDir;
  settings.contentPath = options.contentDir;
  settings.version = Version;
  engine::Engine engine(settings);

  // Broken content stops here, before anything of it runs.
  lightfoot::Configuration config;
  engine::ComponentRegistry registry;
  lightfoot::RegisterGameComponents(registry);
  try {
    config = lightfoot::LoadContent(options.contentDir, engine.Templates(), registry);
  } catch (const engine::ContentError& error) {
    for (const auto& line : error.Errors()) std::fprintf(stderr, "%s\n", line.c_str());
    std::fprintf(stderr, "lightfoot: the content in %s is broken; not starting.\n",
                 options.contentDir.c_str());
    return 1;
  }

  const lightfoot::ServiceSettings services =
      lightfoot::ServiceSettings::Load(options.contentDir, options.dataDir);
  lightfoot::FirebaseManager::Configure(services, options.dataDir, Version);

  lightfoot::GameManager::OnChangeGameState.Add(
      [](lightfoot::GameState state, lightfoot::GameState) {
        engine::Log::Info("Game state: {0}", lightfoot::GameStateName(state));
      });
  lightfoot::GameScene scene =
      lightfoot::BuildGameScene(engine, config, services.connectionProbeUrl);
  if (lightfoot::Advertisement* ads = lightfoot::Advertisement::Instance())
    ads->Configure(services);

  std::unique_ptr<engine::Backend> backend;
  if (!options.headless) {
    if (!options.desktop.screenshotPath.empty() && options.frames > 0) {
      options.desktop.screenshotFrame = static_cast<int>(options.frames);
    }
    backend = engine::CreateDesktopBackend(options.desktop);
    if (!backend) engine::Log::Warning("No window could be opened; running headless instead.");
  }
  if (!backend) {
    engine::Log::Info("Running headless (seed {0}).", seed);
    auto headless = std::make_unique<engine::HeadlessBackend>();
    if (autoplaying) {
      auto* bot =
          engine.GetScene().CreateObject("AutoPlayer")->AddComponent<lightfoot::AutoPlayer>();
      bot->backend = headless.get();
      bot->startup = scene.startup;
      bot->levels = options.levels;
      bot->mode = options.autoplay == "wrong" ? lightfoot::AutoPlayer::Mode::Wrong
                                              : lightfoot::AutoPlayer::Mode::Correct;
      bot->onResult = [](const lightfoot::AutoPlayer::Result& result) {
        fmt::print("{0}\n", lightfoot::AutoPlayer::Describe(result));
        std::fflush(stdout);
      };
    }
    backend = std::move(headless);
  }

  engine.Run(*backend, options.frames);
  engine.Shutdown();
  lightfoot::FirebaseManager::Shutdown();
  return 0;
}
