#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/ComponentRegistry.h"
#include "engine/StoredSettings.h"

#include "app/GameScene.h"
#include "content/ContentLoader.h"
#include "core/GameManager.h"
#include "objects/GameComponents.h"
#include "save/GameData.h"
#include "services/Advertisement.h"
#include "services/AnalyticsCapture.h"
#include "services/ServicesHarness.h"
#include "ui/StartScreen.h"
#include "ui/UIManager.h"
#include "util/Extensions.h"

namespace lightfoot {

// The real game scene over the fixture content, started afresh as often as a test needs: a new
// engine, seed 7, and the first level of the "test" location with the first run answered.
class PlayFixture : public testsupport::ServicesFixture {
 protected:
  PlayFixture() { RegisterGameComponents(registry); }
  ~PlayFixture() override { Advertisement::Shutdown(); }

  // `keepData`: the data folder of the run before stays (its settings and progress).
  void Begin(bool keepData = false, const std::string& progress = DefaultProgress) {
    Advertisement::Shutdown();
    FirebaseManager::Shutdown();
    MakeEngine();
    if (!keepData) {
      for (const auto& entry : std::filesystem::directory_iterator(dataDir_.Path())) {
        std::filesystem::remove_all(entry.path());
      }
      std::ofstream(dataDir_.Path() / GameData::FileName) << progress;
      engine::CurrentSettings().SetInt("prefsVersion", 1);
      engine::CurrentSettings().SetInt("terms", 1);
      engine::CurrentSettings().SetInt("consent", 1);
    }
    config = LoadContent(LF_TEST_FIXTURES "/content", Engine().Templates(), registry);
    Extensions::Seed(7);
    FirebaseManager::Configure(ServiceSettings{}, dataDir_.Path().string(), "test", false);
    if (beforeScene) beforeScene();
    scene = BuildGameScene(Engine(), config, "");
  }

  // Steps until the start screen shows.
  void WaitForStartScreen() {
    auto shown = [&] {
      StartScreen* start = scene.ui->GetScreen<StartScreen>();
      return start && start->IsOpen();
    };
    for (int frame = 0; frame < 600 && !shown(); ++frame) Step();
    ASSERT_TRUE(shown());
  }

  // Steps until the game is in play (pressing play on the start screen when it shows).
  void StartLevel() {
    for (int frame = 0; frame < 2000 && scene.gameManager->State() != GameState::Play; ++frame) {
      StartScreen* start = scene.ui->GetScreen<StartScreen>();
      if (start && start->IsOpen() && scene.gameManager->State() == GameState::Start) {
        scene.gameManager->Play();
      }
      Step();
    }
    ASSERT_EQ(scene.gameManager->State(), GameState::Play);
  }

  std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  static constexpr const char* DefaultProgress =
      R"({"version":1,"location":"test","level":0,"completeTutorial":true})";

  // Runs in each Begin on the new engine before the scene is built (what a backend sets up).
  std::function<void()> beforeScene;
  engine::ComponentRegistry registry;
  Configuration config;
  GameScene scene;
  AnalyticsCapture analytics;
};

}  // namespace lightfoot
