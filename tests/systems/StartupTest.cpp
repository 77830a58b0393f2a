/*
 * Builds the complete game scene and checks what the start sequence leaves behind: the game state,
 * the screens, the system order, the applied remote values and the reported events. Start() writes
 * the remote values to a file, configures the Firebase manager to read it, builds the scene and
 * steps until both the start sequence and the fetch are done. Tests that look at the sequence
 * itself or at the system order build the scene directly. The advertisement state is static, so
 * the fixture shuts it down before and after each test.
 */
#include <fstream>

#include <gtest/gtest.h>

#include "ecs/scene/ConvertToEntity.h"

#include "app/GameScene.h"
#include "content/Configuration.h"
#include "core/ConnectionCheck.h"
#include "core/GameManager.h"
#include "save/GameData.h"
#include "services/AnalyticsCapture.h"
#include "services/ServicesHarness.h"
#include "support/SmallContent.h"
#include "systems/InputSystem.h"
#include "systems/LevelScrollSystem.h"
#include "systems/ObstacleSystem.h"
#include "systems/PlayerAnimationSystem.h"
#include "systems/PlayerMovementSystem.h"
#include "systems/Startup.h"
#include "systems/TimeScaleSystem.h"
#include "ui/UIManager.h"

namespace lightfoot {
namespace {

class StartupTest : public testsupport::ServicesFixture {
 protected:
  StartupTest() {
    Advertisement::Shutdown();
    // The order matters to later tests: tutorial is locations[0] and office is locations[1].
    for (const char* id : {"tutorial", "office"}) testsupport::AddLocation(config, id, 2, 2);
    testsupport::AddSkin(config, "Agent");
  }
  ~StartupTest() override { Advertisement::Shutdown(); }

  // Builds the game scene with the remote values in `remote` (a JSON object) and runs until the
  // start sequence is through and the remote configuration was fetched.
  void Start(const std::string& remote) {
    const std::string path = (dataDir_.Path() / "remote_test.json").string();
    // The temporary stream closes at the end of this statement, so the file is complete before
    // anything reads it.
    std::ofstream(path) << remote;
    ServiceSettings settings;
    settings.remoteConfigSource = path;
    // Has to come before the scene is built, so that the start sequence finds the source already
    // configured.
    lightfoot::FirebaseManager::Configure(settings, dataDir_.Path().string(), "test", false);
    scene = BuildGameScene(Engine(), config, "");
    // The fetch may finish before or after the start sequence, so both are awaited. On a timeout
    // the assertion leaves just this helper, and the calling test continues.
    ASSERT_TRUE(StepUntil(
        [this] { return scene.startup->IsStarted() && FirebaseManager::IsFetchedRemoteConfig(); }));
    Step();
  }

  Configuration config;
  GameScene scene;
  AnalyticsCapture analytics;
};

TEST_F(StartupTest, StartSequenceEndsInTheStartStateAfterItsFirstWait) {
  ServiceSettings settings;
  lightfoot::FirebaseManager::Configure(settings, dataDir_.Path().string(), "test", false);
  std::vector<GameState> states;
  // Subscribed before the scene exists so that no state change of the start sequence is missed.
  GameManager::OnChangeGameState.Add([&](GameState now, GameState) { states.push_back(now); });
  scene = BuildGameScene(Engine(), config, "");
  // The two waits bracket the first pause of the sequence: nothing has started at 0.05 s, and
  // everything is up by 0.15 s.
  StepSeconds(0.05f);
  EXPECT_FALSE(scene.startup->IsStarted());
  EXPECT_FALSE(scene.startup->updateSystems);
  StepSeconds(0.1f);
  EXPECT_TRUE(scene.startup->IsStarted());
  // Compares the whole list, so an extra state change on the way to Start would fail too.
  EXPECT_EQ(states, std::vector<GameState>{GameState::Start});
  EXPECT_TRUE(scene.gameManager->IsInitialized);
  EXPECT_TRUE(scene.ui->IsInitialized());
  EXPECT_TRUE(scene.gameData->HasProgress());
  // The first-run chain: no terms answered yet.
  EXPECT_EQ(scene.ui->GetActiveScreens(), "TermsScreen");
  EXPECT_EQ(engine::App::TargetFrameRate(), 60);
  // The player and the timing zone became entities.
  EXPECT_GE(scene.startup->world->EntityCount(), 3);
}

// One set of remote values with the results expected from it; `report` is the exact text, spaces
// included, without its log prefix.
struct RemoteCase {
  const char* name;
  const char* remote;
  float delay;
  // The inverse of the remote value no_prior_jumps.
  bool allowJumpOutOfRange;
  const char* report;
};

// Test output shows the case's name, not the bytes of the struct.
void PrintTo(const RemoteCase& c, std::ostream* os) { *os << c.name; }

class ApplyRemoteConfigTest : public StartupTest,
                              public ::testing::WithParamInterface<RemoteCase> {};

TEST_P(ApplyRemoteConfigTest, AppliesAndReports) {
  const RemoteCase& c = GetParam();
  // The delay is static, so a known value is set first. A case that expects 25 shows that the
  // remote values left it alone.
  Advertisement::interstitialDelay = 25.f;
  Start(c.remote);
  EXPECT_FLOAT_EQ(Advertisement::interstitialDelay, c.delay);
  EXPECT_EQ(config.allowJumpOutOfRange, c.allowJumpOutOfRange);
  const std::string report = std::string("Remote config: ") + c.report;
  EXPECT_TRUE(log_.Contains(report)) << report;
  // The same text is checked in two places: with its prefix in the log, and without it as a custom
  // key.
  EXPECT_EQ(FirebaseManager::GetCustomKey("remote_config"), c.report);
}

// Keys left out fall back to defaults, as the reports show: slowmo and no_prior_jumps count as
// True and swipe_helper as 0. With both the 10 and the 45 second timeouts on, the delay becomes
// 45.
INSTANTIATE_TEST_SUITE_P(
    Remote, ApplyRemoteConfigTest,
    ::testing::Values(
        RemoteCase{"AllTimeoutsOffKeepTheDelay",
                   R"({"Timeout_10sec": false, "no_prior_jumps": false, "swipe_helper": 40})", 25.f,
                   true,
                   " interstitial_delay: 25 | extended_tutorial: False | internet_required: "
                   "False | slowmo: True | no_prior_jumps: False | swipe_helper: 40 |"},
        RemoteCase{"LargestTimeoutWins",
                   R"({"Timeout_10sec": true, "Timeout_45sec": true, "no_internet": true,
                       "Tutorial_v1_update": true})",
                   45.f, false,
                   " interstitial_delay: 45 | extended_tutorial: True | internet_required: "
                   "True | slowmo: True | no_prior_jumps: True | swipe_helper: 0 |"}),
    [](const ::testing::TestParamInfo<RemoteCase>& testInfo) { return testInfo.param.name; });

TEST_F(StartupTest, TheRunSystemsRunInTheirFixedOrderAfterTheSceneConversion) {
  lightfoot::FirebaseManager::Configure(ServiceSettings{}, dataDir_.Path().string(), "test", false);
  scene = BuildGameScene(Engine(), config, "");
  ASSERT_TRUE(StepUntil([this] { return scene.startup->IsStarted(); }));
  // Valid only after the start sequence, because the group does not exist before it.
  const ecs::Systems& group = *scene.startup->updateSystems;
  const std::vector<int> order = {group.IndexOf<ecs::SceneConversionSystem>(),
                                  group.IndexOf<TimeScaleSystem>(),
                                  group.IndexOf<InputSystem>(),
                                  group.IndexOf<PlayerMovementSystem>(),
                                  group.IndexOf<PlayerAnimationSystem>(),
                                  group.IndexOf<ObstacleSystem>(),
                                  group.IndexOf<LevelScrollSystem>()};
  // Exact positions are compared, so a system inserted between these would fail the test as well.
  // The conversion is at 0 so that waiting objects are entities before the other systems run.
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
}

TEST_F(StartupTest, RemoteValuesReachTheContentAndTheGameManager) {
  Start(R"({"Tutorial_v1_update": true, "no_internet": true, "slowmo": false,
            "swipe_helper": 70})");
  // The tutorial update marks the last obstacle in both levels of the second location and leaves
  // the first location as it was.
  EXPECT_TRUE(config.locations[1].levels[0].obstacles.back().tutorial);
  EXPECT_TRUE(config.locations[1].levels[1].obstacles.back().tutorial);
  EXPECT_FALSE(config.locations[0].levels[0].obstacles.back().tutorial);
  EXPECT_TRUE(scene.gameManager->connectionCheck->internetRequired);
  EXPECT_FALSE(config.slowmotion);
  EXPECT_EQ(config.correctSwipeChance, 70);
}

TEST_F(StartupTest, OnlyInterstitialOpeningsAreReported) {
  Start("{}");
  // The event is raised directly, without showing an ad. Its type decides whether anything is
  // reported, and for interstitials the placement name selects which event.
  Advertisement::OnOpen.Invoke({"Reward_Keys", Advertisement::Placement::Type::Rewarded});
  EXPECT_EQ(analytics.Count("Interstitial"), 0);
  EXPECT_EQ(analytics.Count("restart_interstitial"), 0);
  Advertisement::OnOpen.Invoke({"Interstitial_lvl", Advertisement::Placement::Type::Interstitial});
  // Fatal on purpose, since the next line dereferences the last recorded event.
  ASSERT_EQ(analytics.Count("Interstitial"), 1);
  EXPECT_EQ(analytics.Last("Interstitial")->Parameter("level"), "1");
  Advertisement::OnOpen.Invoke(
      {"Interstitial_restart", Advertisement::Placement::Type::Interstitial});
  ASSERT_EQ(analytics.Count("restart_interstitial"), 1);
  EXPECT_EQ(analytics.Last("restart_interstitial")->Parameter("location"), "tutorial");
}

TEST_F(StartupTest, FocusChangesAreReportedOnceAnalyticsRuns) {
  // Waits for the start sequence first, so that analytics is running when the focus changes
  // arrive.
  Start("{}");
  Engine().NotifyFocus(false);
  Engine().NotifyFocus(true);
  EXPECT_EQ(analytics.Count("background_app"), 1);
  EXPECT_EQ(analytics.Count("foregroup_app"), 1);
}

TEST_F(StartupTest, DestroyingTheEntryTearsTheWorldDown) {
  Start("{}");
  Scene().Destroy(&scene.startup->GetObject());
  // Runs a frame without the entry, so the test also covers stepping the scene after the world is
  // gone.
  Step();
  EXPECT_EQ(Scene().FindFirst<Startup>(), nullptr);
}

}  // namespace
}  // namespace lightfoot

namespace lightfoot {
namespace {

TEST_F(StartupTest, ContentWithOneLocationStartsToo) {
  // Leaves just the tutorial location. The remote tutorial update applies to the second one, so
  // start-up has to cope with its absence and must not mark the first location instead.
  config.locations.resize(1);
  Start(R"({"Tutorial_v1_update": true})");
  EXPECT_TRUE(scene.startup->IsStarted());
  EXPECT_FALSE(config.locations[0].levels[0].obstacles.back().tutorial);
}

}  // namespace
}  // namespace lightfoot
