// lightfoot in the browser: the same start as the desktop program (crash reporter, logs, sound
// synthesis, the loading scene and the game scene behind it) on the browser backend. The page
// has mounted the player's saved folder at /data and packed the content at /content before this
// runs. The entry returns at once; the browser's frame callbacks run the game from then on.
// With "?bot=N" in the page's address the game's bot plays N levels from the saved progress (as
// `lightfoot --autoplay` does), logging each level's result and the frame times of its play:
// bench/web-report.js measures a level in play so.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/App.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/web/WebBackend.h"

#include "app/AutoPlayer.h"
#include "app/GameScene.h"
#include "app/LoadingScene.h"
#include "core/ChallengeCode.h"
#include "core/GameManager.h"
#include "core/GameModes.h"
#include "core/RunState.h"
#include "save/GameData.h"
#include "services/Advertisement.h"
#include "services/FirebaseManager.h"
#include "services/ServiceSettings.h"
#include "ui/InitialScreen.h"
#include "ui/PauseScreen.h"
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
  int botLevels = 0;                                  // levels the bot plays, 0 for none
  std::unique_ptr<engine::HeadlessBackend> botInput;  // the bot's scripted pointer
  lightfoot::SwipeDirection shownTutorialMove = lightfoot::SwipeDirection::None;
  bool firstScreenLogged = false;
  bool paused = false;  // the pause overlay shows
  bool startScreenLogged = false;
};

WebGame* game = nullptr;

// The tutorial's wanted move and the start screen, as console lines: a player sees them on the
// canvas, a test of the page reads them here.
void LogProgressLines(WebGame& web) {
  auto* manager = lightfoot::GameManager::Instance();
  if (const lightfoot::RunState* run = manager ? manager->runState.Get() : nullptr) {
    const auto move = run->isTutorial ? run->tutorialMove : lightfoot::SwipeDirection::None;
    if (move != web.shownTutorialMove) {
      web.shownTutorialMove = move;
      if (move != lightfoot::SwipeDirection::None)
        engine::Log::Info("Tutorial move: {0}", lightfoot::SwipeDirectionName(move));
    }
  }
  if (web.load.scene.ui) {
    const auto* pause = web.load.scene.ui->GetScreen<lightfoot::PauseScreen>();
    const bool paused = pause && pause->IsPaused();
    if (paused != web.paused) {
      web.paused = paused;
      engine::Log::Info("Pause overlay {0}", paused ? "shown" : "closed");
    }
  }
  // The first screen the player can tap (the terms on a first start): how long the page and
  // the loading took.
  if (!web.firstScreenLogged && web.load.scene.ui &&
      !web.load.scene.ui->GetActiveScreens().empty()) {
    web.firstScreenLogged = true;
    engine::Log::Info("First screen shown {0:.3f} s after navigation: {1}",
                      engine::WebBackend::SecondsSinceNavigation(),
                      web.load.scene.ui->GetActiveScreens());
  }
  if (!web.startScreenLogged && web.load.scene.ui) {
    // The first start shows the initial screen, later ones the start screen with its roadmap.
    const auto* start = web.load.scene.ui->GetScreen<lightfoot::StartScreen>();
    const auto* initial = web.load.scene.ui->GetScreen<lightfoot::InitialScreen>();
    if ((start && start->IsOpen()) || (initial && initial->IsOpen())) {
      web.startScreenLogged = true;
      const lightfoot::GameData* data = manager ? manager->Data() : nullptr;
      const bool saved = data && data->HasProgress();
      engine::Log::Info(
          "Start screen first drawn {0:.3f} s after navigation: tutorial {1}, level {2}, {3} "
          "completed, money {4}",
          engine::WebBackend::SecondsSinceNavigation(),
          saved && data->Progress().completeTutorial ? "done" : "not done",
          saved ? data->Progress().level : 0, saved ? data->CompletedLevelsCount() : 0,
          saved ? data->Progress().money : 0);
    }
  }
}

// The bot plays from the saved progress; its pointer joins the page's, and the frame times of
// each level it plays are logged with its result.
void AddBot(WebGame& web, lightfoot::GameScene& scene) {
  web.botInput = std::make_unique<engine::HeadlessBackend>();
  web.backend->SetInputScript(web.botInput.get());
  auto* bot =
      web.engine->GetScene().CreateObject("AutoPlayer")->AddComponent<lightfoot::AutoPlayer>();
  bot->backend = web.botInput.get();
  bot->startup = scene.startup;
  bot->levels = web.botLevels;
  bot->onResult = [](const lightfoot::AutoPlayer::Result& result) {
    engine::Log::Info("Bot: {0}", lightfoot::AutoPlayer::Describe(result));
    engine::WebBackend::LogFrameTimes();
  };
  lightfoot::GameManager::OnChangeGameState.Add(
      [](lightfoot::GameState state, lightfoot::GameState) {
        if (state == lightfoot::GameState::Play)
          engine::WebBackend::LogFrameTimes();  // from here on
      });
}

}  // namespace

int main() {
  lightfoot::FirebaseManager::InstallCrashReporter(DataFolder, Version);
  engine::Log::AddSink(engine::Log::ConsoleSink());
  std::error_code ignored;
  std::filesystem::create_directories(DataFolder, ignored);
  const std::string logPath = (std::filesystem::path(DataFolder) / "lightfoot.log").string();
  std::filesystem::remove(logPath, ignored);
  engine::Log::AddSink(engine::Log::FileSink(logPath));
  engine::Log::Info("Program started {0:.3f} s after navigation",
                    engine::WebBackend::SecondsSinceNavigation());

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

  const double beforeBackend = engine::WebBackend::SecondsSinceNavigation();
  game->backend = engine::CreateWebBackend({});
  if (!game->backend) {
    engine::Log::Error("This browser cannot run the game (no WebGL 2)");
    return 1;
  }

  engine::Log::Info("Browser backend opened in {0:.3f} s",
                    engine::WebBackend::SecondsSinceNavigation() - beforeBackend);
  lightfoot::GameLoad& load = game->load;
  load.contentDir = ContentFolder;
  load.connectionProbeUrl = game->services.connectionProbeUrl;
  load.storeUrl = game->services.storeUrl;
  load.reviewEmail = game->services.reviewEmail;
  load.barStart = engine::WebBackend::PageLoadingBarShare();
  load.locale = engine::WebBackend::BrowserLanguage();
  game->botLevels = std::max(0, std::atoi(engine::WebBackend::PageQuery("bot").c_str()));
  load.onBuilt = [](lightfoot::GameScene& scene) {
    // Still inactive: the advertising component takes its settings before it wakes.
    if (auto* ads = game->engine->GetScene().FindFirst<lightfoot::Advertisement>(true))
      ads->Configure(game->services);
    if (game->botLevels > 0) AddBot(*game, scene);
    // Challenge codes: this build's version and key, links to this page, and a code that came
    // in the page's fragment ("#challenge=...").
    if (lightfoot::GameModes* modes = scene.modes.Get()) {
      modes->version = Version;
      modes->challengeKey = lightfoot::ParseChallengeKey(game->services.challengeKey);
      modes->challengeLink = engine::WebBackend::PageAddress();
      const std::string fragment = engine::WebBackend::PageFragment();
      if (fragment.rfind("#challenge=", 0) == 0) modes->OpenChallenge(fragment);
    }
  };
  lightfoot::BuildLoadingScene(engine, load);
  game->backend->SetAfterFrame([] { LogProgressLines(*game); });

  game->backend->RunLoop(engine, [] {
    game->engine->Shutdown();
    lightfoot::FirebaseManager::Shutdown();
    engine::Log::Info("The game has ended");
  });
  return 0;
}
