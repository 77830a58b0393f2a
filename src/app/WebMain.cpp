// lightfoot in the browser: the same start as the desktop program (crash reporter, logs, sound
// synthesis, the loading scene and the game scene behind it) on the browser backend. The page
// has mounted the player's saved folder at /data and packed the content at /content before this
// runs. The entry returns at once; the browser's frame callbacks run the game from then on.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/App.h"
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/web/WebBackend.h"

#include "app/GameScene.h"
#include "app/LoadingScene.h"
#include "core/GameManager.h"
#include "services/Advertisement.h"
#include "services/FirebaseManager.h"
#include "services/ServiceSettings.h"
#include "ui/StartScreen.h"
#include "ui/UIManager.h"
#include "util/Extensions.h"

namespace {

constexpr const char* Version = "0.1.0";
constexpr const char* DataFolder = "/data";
constexpr const char* ContentFolder = "/content";

// Everything the game needs outlives the entry: the browser calls back into it every frame.
struct WebGame {
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<engine::WebBackend> backend;
  lightfoot::ServiceSettings services;
  lightfoot::GameLoad load;
  lightfoot::SwipeDirection shownTutorialMove = lightfoot::SwipeDirection::None;
  bool startScreenLogged = false;
};

WebGame* game = nullptr;

// The tutorial's wanted move and the start screen, as console lines: a player sees them on the
// canvas, a test of the page reads them here.
void LogProgressLines(WebGame& web) {
  auto* manager = lightfoot::GameManager::Instance();
  if (manager) {
    const auto move = manager->isTutorial ? manager->tutorialMove : lightfoot::SwipeDirection::None;
    if (move != web.shownTutorialMove) {
      web.shownTutorialMove = move;
      if (move != lightfoot::SwipeDirection::None)
        engine::Log::Info("Tutorial move: {0}", lightfoot::SwipeDirectionName(move));
    }
  }
  if (!web.startScreenLogged && web.load.scene.ui) {
    const auto* start = web.load.scene.ui->GetScreen<lightfoot::StartScreen>();
    if (start && start->IsOpen()) {
      web.startScreenLogged = true;
      engine::Log::Info("Start screen first drawn {0:.3f} s after navigation",
                        engine::WebBackend::SecondsSinceNavigation());
    }
  }
}

// A component-free hook on the frame: the engine's class events would need a scene object.
class ProgressLines final : public engine::ComponentOf<ProgressLines> {
 public:
  void OnFrame() override {
    if (game) LogProgressLines(*game);
  }
};

}  // namespace

int main() {
  lightfoot::FirebaseManager::InstallCrashReporter(DataFolder, Version);
  engine::Log::AddSink(engine::Log::ConsoleSink());
  std::error_code ignored;
  std::filesystem::create_directories(DataFolder, ignored);
  const std::string logPath = (std::filesystem::path(DataFolder) / "lightfoot.log").string();
  std::filesystem::remove(logPath, ignored);
  engine::Log::AddSink(engine::Log::FileSink(logPath));

  engine::AudioClipLibrary::Prepare();  // synthesizes the sounds while the content loads
  lightfoot::Extensions::Seed(
      static_cast<std::uint32_t>(std::chrono::system_clock::now().time_since_epoch().count()));

  game = new WebGame();
  engine::EngineSettings settings;
  settings.dataPath = DataFolder;
  settings.contentPath = ContentFolder;
  settings.version = Version;
  game->engine = std::make_unique<engine::Engine>(settings);
  engine::Engine& engine = *game->engine;

  game->services = lightfoot::ServiceSettings::Load(ContentFolder, DataFolder);
  lightfoot::FirebaseManager::Configure(game->services, DataFolder, Version);
  lightfoot::GameManager::OnChangeGameState.Add(
      [](lightfoot::GameState state, lightfoot::GameState) {
        engine::Log::Info("Game state: {0}", lightfoot::GameStateName(state));
      });

  game->backend = engine::CreateWebBackend({});
  if (!game->backend) {
    engine::Log::Error("This browser cannot run the game (no WebGL 2)");
    return 1;
  }

  lightfoot::GameLoad& load = game->load;
  load.contentDir = ContentFolder;
  load.connectionProbeUrl = game->services.connectionProbeUrl;
  load.storeUrl = game->services.storeUrl;
  load.reviewEmail = game->services.reviewEmail;
  load.onBuilt = [](lightfoot::GameScene&) {
    // Still inactive: the advertising component takes its settings before it wakes.
    if (auto* ads = game->engine->GetScene().FindFirst<lightfoot::Advertisement>(true))
      ads->Configure(game->services);
  };
  lightfoot::BuildLoadingScene(engine, load);
  engine.GetScene().CreateObject("ProgressLines")->AddComponent<ProgressLines>();

  game->backend->RunLoop(engine, [] {
    game->engine->Shutdown();
    lightfoot::FirebaseManager::Shutdown();
    engine::Log::Info("The game has ended");
  });
  return 0;
}
