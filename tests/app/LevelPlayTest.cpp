#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ComponentRegistry.h"
#include "engine/StoredSettings.h"
#include "engine/Subscription.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"

#include "app/AutoPlayer.h"
#include "app/GameScene.h"
#include "content/ContentLoader.h"
#include "core/GameManager.h"
#include "core/RunState.h"
#include "objects/Booster.h"
#include "objects/Clue.h"
#include "objects/GameComponents.h"
#include "objects/SceneryController.h"
#include "save/GameData.h"
#include "services/AnalyticsCapture.h"
#include "services/ServicesHarness.h"
#include "systems/ObstacleSystem.h"
#include "systems/Startup.h"
#include "ui/UIManager.h"
#include "util/Extensions.h"

namespace lightfoot {
namespace {

// Takes every clue letter away as soon as it exists, so none can be collected.
class ClueThief final : public engine::ComponentOf<ClueThief> {
 public:
  void OnFrame() override {
    for (Clue* clue : GetObject().GetScene()->FindAll<Clue>()) {
      GetObject().GetScene()->Destroy(&clue->GetObject());
    }
  }
};

// Notes, every frame of play, which scenery copies stand in the corridor and where.
class SceneryWatcher final : public engine::ComponentOf<SceneryWatcher> {
 public:
  void OnFrame() override {
    const GameManager* game = GameManager::Instance();
    if (!game || game->State() != GameState::Play) return;
    for (SceneryController* piece : GetObject().GetScene()->FindAll<SceneryController>()) {
      const std::string& name = piece->GetObject().name;
      const float z = piece->GetTransform().Position().z;
      seen.insert(name);
      // A copy that jumped forward went back to the pool and was handed out again.
      if (auto last = lastZ.find(name); last != lastZ.end() && z > last->second + 1.f) ++respawns;
      lastZ[name] = z;
    }
  }
  std::set<std::string> seen;
  std::map<std::string, float> lastZ;
  int respawns = 0;
};

// Notes, every frame of play, whether the corridor's floor runs unbroken from under the game
// camera to far down the corridor.
class FloorWatcher final : public engine::ComponentOf<FloorWatcher> {
 public:
  void OnFrame() override {
    const GameManager* game = GameManager::Instance();
    const engine::Camera* camera = engine::Camera::Main();
    if (!game || !camera || game->State() != GameState::Play) return;
    std::vector<std::pair<float, float>> floors;
    for (engine::MeshRenderer* renderer : GetObject().GetScene()->FindAll<engine::MeshRenderer>()) {
      if (renderer->GetObject().name != "Floor") continue;
      const engine::Transform& floor = renderer->GetTransform();
      const float half = floor.LossyScale().z * 0.5f;
      floors.emplace_back(floor.Position().z - half, floor.Position().z + half);
    }
    std::sort(floors.begin(), floors.end());
    float covered = camera->GetTransform().Position().z;
    const float wanted = covered + 60.f;
    for (const auto& [from, to] : floors)
      if (from <= covered + 0.01f) covered = std::max(covered, to);
    ++frames;
    if (covered < wanted) ++gaps;
  }
  int frames = 0;
  int gaps = 0;
};

// Whole levels of the fixture content, played by the bot through the real scene, screens and
// pointer.
class LevelPlayTest : public testsupport::ServicesFixture {
 protected:
  LevelPlayTest() {
    Advertisement::Shutdown();
    RegisterGameComponents(registry);
    config = LoadContent(LF_TEST_FIXTURES "/content", Engine().Templates(), registry);
  }
  ~LevelPlayTest() override { Advertisement::Shutdown(); }

  // Starts the saved progress at a level of a location (the first run is already answered).
  void StartAt(const std::string& location, int level) {
    // The stream is a temporary, so the file is closed at the end of this statement and complete
    // before a scene reads it. For "test" and 0 it holds location "test", level 0 and a finished
    // tutorial.
    std::ofstream(dataDir_.Path() / GameData::FileName)
        << R"({"version":1,"location":")" << location << R"(","level":)" << level
        << R"(,"completeTutorial":true})";
    engine::CurrentSettings().SetInt("prefsVersion", 1);
    engine::CurrentSettings().SetInt("terms", 1);
    engine::CurrentSettings().SetInt("consent", 1);
  }

  // Builds the game scene with the bot and plays until it has played `levels` levels.
  void Play(int levels, AutoPlayer::Mode mode = AutoPlayer::Mode::Correct) {
    Prepare(levels, mode);
    Run();
  }
  // The scene with the bot, not yet run (a test sets the bot up further).
  void Prepare(int levels, AutoPlayer::Mode mode = AutoPlayer::Mode::Correct) {
    lightfoot::FirebaseManager::Configure(ServiceSettings{}, dataDir_.Path().string(), "test",
                                          false);
    scene = BuildGameScene(Engine(), config, "");
    bot = Scene().CreateObject("Bot")->AddComponent<AutoPlayer>();
    bot->backend = &backend_;
    bot->startup = scene.startup;
    bot->levels = levels;
    bot->mode = mode;
  }
  void Run() {
    for (int frame = 0; frame < 30000 && !bot->IsDone(); frame += 60) Step(60);
    ASSERT_TRUE(bot->IsDone()) << "the bot played " << bot->Results().size() << " levels";
  }

  Configuration::Location* Location(const std::string& id) {
    for (Configuration::Location& location : config.locations) {
      if (location.id == id) return &location;
    }
    ADD_FAILURE() << "no location " << id;
    return nullptr;
  }

  // Usable only once the scene has been built, because it goes through scene.startup.
  ObstacleSystem& Obstacles() { return *scene.startup->updateSystems->Find<ObstacleSystem>(); }

  engine::ComponentRegistry registry;
  Configuration config;
  GameScene scene;
  AutoPlayer* bot = nullptr;
  // Constructed with the fixture, before any scene exists, so events of the first frames can be
  // counted too.
  AnalyticsCapture analytics;
};

TEST_F(LevelPlayTest, CorrectMovesCompleteTheLevelAndPayItsReward) {
  StartAt("test", 0);
  Play(1);
  const AutoPlayer::Result& result = bot->Results().at(0);
  EXPECT_TRUE(result.complete) << AutoPlayer::Describe(result);
  // The fixture's first "test" level, S1/MOV1/S2: three obstacles.
  EXPECT_EQ(result.obstaclesPassed, 3);

  // (obstacleReward x passed + clueReward x clues) x multiplier, rounded down: the level pays 10
  // per obstacle and 5 per clue letter (its one letter, "A" on S2), and the reward curve reads 1
  // at level 0 (keys 1 at 0 and 2 at 10), so (10 x 3 + 5 x 1) x 1 = 35.
  ObstacleSystem& obstacles = Obstacles();
  EXPECT_FLOAT_EQ(obstacles.obstaclesReward, 30.f);
  EXPECT_FLOAT_EQ(obstacles.cluesReward, 5.f);
  EXPECT_FLOAT_EQ(obstacles.rewardMultiplier, 1.f);
  EXPECT_EQ(result.reward, 35);
  EXPECT_GT(result.reward, 0);
  // The completion is saved (by the writer, which the test waits for).
  scene.gameData->Flush();
  GameData::Data saved = GameData::Data::FromJson([&] {
    std::ifstream in(dataDir_.Path() / GameData::FileName);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }());
  EXPECT_TRUE(saved.locations[1].levels[0].completed);
  EXPECT_TRUE(std::filesystem::exists(dataDir_.Path() / GameData::TempFileName));
}

TEST_F(LevelPlayTest, ALaserContactFailsTheLevelWithTheDeathScreenFirst) {
  StartAt("test", 0);
  std::uint64_t failedAt = 0;
  std::uint64_t failedScreenAt = 0;
  GameManager::OnChangeGameState.Add([&](GameState state, GameState) {
    if (state == GameState::LevelFailed && failedAt == 0) failedAt = engine::Time::FrameCount();
  });
  lightfoot::FirebaseManager::Configure(ServiceSettings{}, dataDir_.Path().string(), "test", false);
  scene = BuildGameScene(Engine(), config, "");
  bot = Scene().CreateObject("Bot")->AddComponent<AutoPlayer>();
  bot->backend = &backend_;
  bot->startup = scene.startup;
  bot->mode = AutoPlayer::Mode::Wrong;
  bool sawDeathScreen = false;
  for (int frame = 0; frame < 20000 && failedScreenAt == 0; ++frame) {
    Step();
    if (failedAt != 0 && scene.ui->GetActiveScreens() == "DeathScreen") sawDeathScreen = true;
    if (failedAt != 0 && scene.ui->GetActiveScreens() == "LevelFailedScreen") {
      failedScreenAt = engine::Time::FrameCount();
    }
  }
  ASSERT_NE(failedScreenAt, 0u);
  EXPECT_EQ(scene.runState->deathType, Trigger::Type::Laser);
  EXPECT_TRUE(sawDeathScreen);
  // Two seconds of game time at 60 frames a second.
  EXPECT_NEAR(static_cast<double>(failedScreenAt - failedAt), 120.0, 3.0);
  EXPECT_EQ(analytics.Count("obstacle_fail"), 1);
}

TEST_F(LevelPlayTest, AShieldSavesOneContact) {
  StartAt("test", 0);
  GameManager::OnChangeGameState.Add([this](GameState state, GameState) {
    if (state == GameState::Play) {
      // Taken right after the booster cancellation of the state change.
      scene.gameManager->Invoke("TestShield", 0.f,
                                [this] { scene.gameManager->SetHasShield(true); });
    }
  });
  Play(1, AutoPlayer::Mode::Wrong);
  const AutoPlayer::Result& result = bot->Results().at(0);
  // The bot keeps making wrong moves, so the shield is used up on one contact and a later one ends
  // the level.
  EXPECT_FALSE(result.complete);
  EXPECT_GE(result.obstaclesPassed, 1) << AutoPlayer::Describe(result);
}

TEST_F(LevelPlayTest, AMissingClueLetterFailsTheLevel) {
  StartAt("test", 0);
  // Added before the scene is built, so it is at work from the first frame.
  Scene().CreateObject("Thief")->AddComponent<ClueThief>();
  Play(1);
  const AutoPlayer::Result& result = bot->Results().at(0);
  EXPECT_FALSE(result.complete);
  // The bot moves correctly, so no trigger kills it and the missing letter is the only cause of
  // failure.
  EXPECT_EQ(result.deathType, Trigger::Type::None);
  EXPECT_EQ(result.failedMessage, "Clue not collected!");
}

TEST_F(LevelPlayTest, TheGiftLevelComesAfterTheConfiguredNumberOfLevels) {
  // The indexes below rest on a rate of 2: two ordinary levels, then the gift level as the third.
  // A changed fixture fails here first.
  ASSERT_EQ(config.giftLevelRate, 2);
  StartAt("test", 0);
  Play(3);
  const auto& results = bot->Results();
  for (const auto& result : results) EXPECT_TRUE(result.complete) << AutoPlayer::Describe(result);
  EXPECT_FALSE(results[0].giftLevel);
  EXPECT_FALSE(results[1].giftLevel);
  EXPECT_TRUE(results[2].giftLevel);
}

TEST_F(LevelPlayTest, SceneryFromTheLocationsFolderLinesTheCorridorAndCycles) {
  StartAt("test", 0);
  auto* watcher = Scene().CreateObject("Watcher")->AddComponent<SceneryWatcher>();
  Play(1);
  // The fixture's "Props/test" holds Barrel and Crate; the pool makes sceneryPerLevel copies of
  // each, named by copy index.
  EXPECT_TRUE(watcher->seen.count("Barrel(0)") || watcher->seen.count("Crate(0)"));
  std::set<std::string> templates;
  for (const std::string& name : watcher->seen) templates.insert(name.substr(0, name.find('(')));
  EXPECT_EQ(templates, (std::set<std::string>{"Barrel", "Crate"}));
  EXPECT_GT(watcher->respawns, 0) << "no copy went back to the pool during the level";
}

TEST_F(LevelPlayTest, TheFloorRunsUnbrokenFromUnderTheCameraAsTheLanesWrap) {
  StartAt("test", 0);
  auto* watcher = Scene().CreateObject("FloorWatcher")->AddComponent<FloorWatcher>();
  Play(2);
  EXPECT_GT(watcher->frames, 600) << "two levels' worth of frames, over lanes' wraps";
  EXPECT_EQ(watcher->gaps, 0) << "frames where the floor ended in front of the camera";
}

TEST_F(LevelPlayTest, TheTutorialLevelIsPlayedFromTheFirstRun) {
  // No StartAt, so there is no saved progress and the first-run questions are still open; the bot
  // has to get through them before the tutorial.
  Play(1);
  const AutoPlayer::Result& result = bot->Results().at(0);
  EXPECT_EQ(result.location, "tutorial");
  EXPECT_TRUE(result.complete) << AutoPlayer::Describe(result);
  EXPECT_EQ(analytics.Count("terms_policy_accept"), 1);
}

// Every key collected: the bonus game opens before the location's last level, and gift levels
// come between the levels. Neither moves the level on: every level of every location is played.
TEST_F(LevelPlayTest, ARunThatCollectsEveryKeyPlaysEveryLevelOfEveryLocation) {
  // A second location like the first; the keys sit on the first two levels of each, so the
  // bonus game opens after the second and the gift level (every second level) before the third.
  Configuration::Location annex = *Location("test");
  annex.id = "annex";
  config.locations.push_back(annex);
  config.locationKeysCount = 2;
  for (const char* id : {"test", "annex"}) {
    std::vector<Configuration::Level>& levels = Location(id)->levels;
    ASSERT_EQ(levels.size(), 3u);
    for (size_t i = 0; i < levels.size(); ++i) {
      bool placed = false;
      for (Configuration::Obstacle& obstacle : levels[i].obstacles) {
        obstacle.key = i < 2 && !placed && obstacle.clue.empty();
        placed = placed || obstacle.key;
      }
    }
  }
  Extensions::Seed(1);
  StartAt("test", 0);
  Play(8);  // three levels and a gift level in each location
  std::vector<std::string> played;
  for (const AutoPlayer::Result& result : bot->Results()) {
    EXPECT_TRUE(result.complete) << AutoPlayer::Describe(result);
    if (!result.giftLevel) played.push_back(result.location + " " + std::to_string(result.level));
  }
  EXPECT_EQ(played, (std::vector<std::string>{"test 1", "test 2", "test 3", "annex 1", "annex 2",
                                              "annex 3"}));
  EXPECT_EQ(bot->GetEconomy().keysCollected, 4);
  // Each level won once and the gift levels none of them.
  const GameData::Data& progress = scene.gameData->Progress();
  for (const GameData::Location& location : progress.locations) {
    if (location.id == "tutorial") continue;
    EXPECT_EQ(location.CompletedLevelsCount(), 3) << location.id.value_or("");
  }
}

// A money booster pays its sum with the level's reward, whatever the reward's multiplier.
TEST_F(LevelPlayTest, ALevelsMoneyGainIsItsRewardPlusItsMoneyBoosters) {
  ASSERT_TRUE(config.SpawnOnlyMoneyBooster);
  Extensions::Seed(1);  // a seed whose two levels put a money booster on the bot's way
  StartAt("test", 0);
  int boosters = 0;
  engine::Subscription touched;
  touched.Subscribe(GameManager::OnBooster, [&](Booster& booster) {
    if (booster.type == Booster::Type::ExtraMoney) ++boosters;
  });
  Prepare(2);
  bot->claimShare = 0.f;  // no thanks: the reward as it stands
  Run();
  int rewards = 0;
  for (const AutoPlayer::Result& result : bot->Results()) {
    ASSERT_TRUE(result.complete) << AutoPlayer::Describe(result);
    ASSERT_FALSE(result.giftLevel);
    rewards += result.reward;
  }
  ASSERT_GT(boosters, 0) << "the seed's levels hold money boosters on the bot's way";
  EXPECT_EQ(bot->GetEconomy().moneyEarned, rewards + boosters * config.boosterAdditionalMoney);
}

}  // namespace
}  // namespace lightfoot
