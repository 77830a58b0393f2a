/*
 * Tests the core of GameManager: state changes, money, level and location, skins, the connection
 * and the level timer. MakeManager builds the manager with its GameData, screens, RunState and
 * ConnectionCheck, and the tests drive it mostly through its setters. One call often has several
 * effects, so they are read in several places: the manager, the saved progress, the custom keys,
 * the log and the open screens.
 */
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "content/Configuration.h"
#include "core/ConnectionCheck.h"
#include "core/GameManager.h"
#include "core/RunState.h"
#include "save/GameData.h"
#include "services/ServicesHarness.h"
#include "support/ScreenTree.h"
#include "support/SmallContent.h"
#include "ui/AddMoneyView.h"
#include "ui/UIManager.h"

namespace lightfoot {
namespace {

class GameManagerTest : public testsupport::ServicesFixture {
 protected:
  GameManagerTest() {
    // The two locations differ in level count and speed so that the range, mission number and
    // speed tests can tell them apart: 10 levels at 50 and 5 levels at 100.
    testsupport::AddLocation(config, "office", 10, 3).gameSpeedMultiplier = 50;
    testsupport::AddLocation(config, "lab", 5, 3).gameSpeedMultiplier = 100;
    testsupport::AddSkins(config, {"agent", "ninja"});
    EXPECT_TRUE(StartServices());
  }

  // A game manager initialised over saved progress (none: a first start).
  GameManager& MakeManager() {
    engine::SceneObject* object = Scene().CreateObject("GameManager");
    gameData = object->AddComponent<GameData>();
    gameData->Initialize(config);
    ui = testsupport::MakeScreenTree(Scene());
    // The pop-up hides its own object while it shows nothing: it gets one of its own.
    moneyView = Scene().CreateObject("AddMoneyView")->AddComponent<AddMoneyView>();
    manager = object->AddComponent<GameManager>();
    manager->SetConfig(&config);
    runState = object->AddComponent<RunState>();
    manager->runState = runState;
    connectionCheck = object->AddComponent<ConnectionCheck>();
    manager->connectionCheck = connectionCheck;
    ui->Initialize(gameData, manager, nullptr);
    manager->ui = ui;
    ui->addMoneyVew = &moneyView->GetObject();
    manager->Initialize(gameData);
    return *manager;
  }

  // A key that was never set reads as "<unset>", which makes a failed comparison easy to read.
  static std::string Key(const char* key) {
    return FirebaseManager::GetCustomKey(key).value_or("<unset>");
  }

  Configuration config;
  GameData* gameData = nullptr;
  UIManager* ui = nullptr;
  AddMoneyView* moneyView = nullptr;
  GameManager* manager = nullptr;
  RunState* runState = nullptr;
  ConnectionCheck* connectionCheck = nullptr;
};

TEST_F(GameManagerTest, FirstStartTakesTheFirstLocationAndSkinAndWritesTheBestCase) {
  GameManager& game = MakeManager();
  EXPECT_EQ(game.Location(), &config.locations[0]);
  EXPECT_EQ(game.Skin(), &config.skins[0]);
  EXPECT_EQ(Key("location"), "office");
  EXPECT_EQ(Key("skin"), "agent");
  EXPECT_EQ(Key("money"), "0");
  const GameData::Data& saved = gameData->Progress();
  EXPECT_EQ(saved.bestCase, "Skin");
  EXPECT_EQ(saved.bestCaseType, 1);
  EXPECT_EQ(saved.bestCaseItem, "agent");
  EXPECT_TRUE(game.IsInitialized);
}

TEST_F(GameManagerTest, StateChangesAreAnnouncedOnceWithThePreviousStateStillSet) {
  GameManager& game = MakeManager();
  std::vector<std::tuple<GameState, GameState, GameState>> seen;  // new, previous, State()
  // Records State() during the event as well: handlers run before the new state is stored, so both
  // rows below show the old one.
  GameManager::OnChangeGameState.Add(
      [&](GameState now, GameState before) { seen.emplace_back(now, before, game.State()); });

  game.SetState(GameState::Start);
  EXPECT_EQ(Key("game_state"), "Start");
  // The same state again: no event and no key.
  FirebaseManager::SetCustomKey("game_state", "marker");
  game.SetState(GameState::Start);
  // If the repeated call still wrote the key, the marker would have been replaced by "Start".
  EXPECT_EQ(Key("game_state"), "marker");
  game.SetState(GameState::Play);

  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], std::tuple(GameState::Start, GameState::None, GameState::None));
  EXPECT_EQ(seen[1], std::tuple(GameState::Play, GameState::Start, GameState::Start));
  EXPECT_EQ(Key("game_state"), "Play");
  // The event counts levels from 1, while the level index starts at 0.
  EXPECT_TRUE(log_.Contains("Report event: level_start (  level = 1  )"));
}

TEST_F(GameManagerTest, StartResetsTheSpeedFactorsAndTheRunFlags) {
  GameManager& game = MakeManager();
  game.SetState(GameState::Play);
  // Each value is moved away from its default, so the checks fail unless entering Start puts it
  // back.
  config.scaledGameSpeed = 0.3f;
  config.unscaledGameSpeed = 0.5f;
  runState->isSlowMotion = true;
  runState->isTutorial = true;
  game.SetState(GameState::Start);
  EXPECT_EQ(config.scaledGameSpeed, 1.f);
  EXPECT_EQ(config.unscaledGameSpeed, 1.f);
  EXPECT_FALSE(runState->isSlowMotion);
  EXPECT_FALSE(runState->isTutorial);
}

TEST_F(GameManagerTest, MoneyClampsAndAnimatesEveryIncreaseAfterTheFirstAssignment) {
  GameManager& game = MakeManager();
  std::vector<int> animated;
  moneyView->OnPlayed.Add([&](int amount) { animated.push_back(amount); });

  // Clamped to 0, which is no gain, so nothing is animated.
  game.SetMoney(-5);
  EXPECT_EQ(game.Money(), 0);
  game.SetMoney(10);
  game.SetMoney(60);
  game.SetMoney(80);
  game.SetMoney(30);  // a decrease is not animated
  // The pop-up gets the gain, not the total: 0 to 10, 10 to 60 and 60 to 80 give 10, 50 and 20.
  EXPECT_EQ(animated, (std::vector<int>{10, 50, 20}));
  EXPECT_EQ(gameData->Progress().money, 30);
  EXPECT_EQ(Key("money"), "30");
  EXPECT_EQ(ui->GetScreen<LevelCompleteScreen>()->shownMoney, 30);

  game.updateMoneyView = false;
  game.SetMoney(100);  // suppressed once
  game.SetMoney(110);
  // The gain of 70 from 30 to 100 is skipped, and the flag turns itself on again: the next step,
  // 100 to 110, plays its 10.
  EXPECT_EQ(animated, (std::vector<int>{10, 50, 20, 10}));
}

TEST_F(GameManagerTest, LevelIsRepairedIntoTheLocationsRange) {
  GameManager& game = MakeManager();
  game.SetLocation(&config.locations[1]);  // five levels
  game.SetLevel(7);
  // Five levels allow the indices 0 to 4, so 7 becomes 4 and, below, -3 becomes 0. The key gets
  // the repaired value.
  EXPECT_EQ(game.Level(), 4);
  game.SetLevel(-3);
  EXPECT_EQ(game.Level(), 0);
  EXPECT_EQ(Key("level"), "0");
}

// The level-completion copy may come from older content: restarting from it migrates it as the
// progress file is (a record per location, the level inside its location, every skin).
TEST_F(GameManagerTest, TestRestartMigratesTheCopyToTheContent) {
  GameManager& game = MakeManager();
  // The copy is out of step with the content in several ways: it starts with a UTF-8 byte order
  // mark, has no "office" record, lists one level of lab's five, holds level 9, and has no skins.
  std::ofstream(gameData->TempPath())
      << "\xEF\xBB\xBF"
      << R"({"version":1,"location":"lab","level":9,"money":40,)"
         R"("locations":[{"id":"lab","levels":[{"completed":true}]}],"skins":[]})";
  game.TestRestart();

  // Used for the progress in memory and for the file, so both must be migrated. An ASSERT in a
  // lambda leaves only the lambda, so the second check runs even if the first one stops early.
  auto expectMigrated = [](const GameData::Data& record, const char* where) {
    ASSERT_EQ(record.locations.size(), 2u) << where;
    EXPECT_EQ(record.locations[0].id, "office") << where;
    EXPECT_EQ(record.locations[0].levels.size(), 10u) << where;
    EXPECT_EQ(record.locations[1].id, "lab") << where;
    ASSERT_EQ(record.locations[1].levels.size(), 5u) << where;
    EXPECT_TRUE(record.locations[1].levels[0].completed) << where;
    EXPECT_EQ(record.level, 4) << where << ": the last level of lab";
    ASSERT_EQ(record.skins.size(), 2u) << where;
    EXPECT_TRUE(record.skins[0].unlocked) << where;
    EXPECT_EQ(record.money, 40) << where;
  };
  expectMigrated(gameData->Progress(), "in memory");
  std::ifstream saved(gameData->Path());
  expectMigrated(GameData::Data::FromJson(std::string(std::istreambuf_iterator<char>(saved),
                                                      std::istreambuf_iterator<char>())),
                 "saved");
  EXPECT_EQ(game.Money(), 40);
}

TEST_F(GameManagerTest, LevelQueries) {
  GameManager& game = MakeManager();
  // The results fit 1 plus the multiplier divided by 100 in whole numbers: 50 / 100 adds 0 here,
  // and 100 / 100 adds 1 for lab.
  EXPECT_FLOAT_EQ(game.GetLevelSpeed(), 1.f);  // 50 / 100 truncates
  EXPECT_TRUE(game.IsInitialLevel());
  game.SetLocation(&config.locations[1]);
  EXPECT_FLOAT_EQ(game.GetLevelSpeed(), 2.f);
  game.SetLevel(2);
  // The 10 levels of office come before lab, and the level index is 2: 10 + 2 = 12.
  EXPECT_EQ(game.GetLevelMissionNumber(), 12);
  EXPECT_EQ(game.GetLevelObstaclesCount(), 3);
  EXPECT_FALSE(game.IsLastLevel());
  game.SetLevel(4);
  EXPECT_TRUE(game.IsLastLocationLevel());
  EXPECT_TRUE(game.IsLastLevel());
  EXPECT_EQ(game.GetNextLocation(), &config.locations[1]);  // the last stays the last
  game.SetIsGiftLevel(true);
  EXPECT_EQ(&game.GetCurrentLevel(), &config.giftLevel);
  // 10 + 5 levels make 15.
  EXPECT_EQ(game.GetLevelMissionNumber(), 15);  // not in any location: the total
}

TEST_F(GameManagerTest, UnknownIdsFallBackToTheFirstWithAWarning) {
  GameManager& game = MakeManager();
  EXPECT_EQ(game.GetLocation("moon"), &config.locations[0]);
  EXPECT_TRUE(log_.Contains("Location moon not found!"));
  EXPECT_EQ(game.GetSkin("ghost"), &config.skins[0]);
  EXPECT_TRUE(log_.Contains("Skin ghost not found!"));
  // Clears the two warnings above, so the count covers only the empty id, which falls back
  // silently.
  log_.Clear();
  EXPECT_EQ(game.GetSkin(""), &config.skins[0]);
  EXPECT_EQ(log_.Count(engine::LogLevel::Warning), 0);
}

TEST_F(GameManagerTest, ALockedSkinIsShownButNotSaved) {
  GameManager& game = MakeManager();
  std::vector<std::string> announced;
  GameManager::OnChangeSkin.Add([&](Configuration::Skin& skin) { announced.push_back(skin.id); });
  game.SetSkin(&config.skins[1]);
  EXPECT_EQ(announced, std::vector<std::string>{"ninja"});
  EXPECT_EQ(Key("skin"), "ninja");
  EXPECT_EQ(gameData->Progress().skin, "agent");
  EXPECT_EQ(game.PreviousSkin, &config.skins[0]);

  gameData->UnlockSkin("ninja");
  // The same skin is set again while it is already worn, and the call must still save it now that
  // it is unlocked.
  game.SetSkin(&config.skins[1]);
  EXPECT_EQ(gameData->Progress().skin, "ninja");
}

TEST_F(GameManagerTest, ConnectionStaysOnWhileTheBonusGameIsOpenOrTheLevelHasEnded) {
  GameManager& game = MakeManager();
  auto* connection = ui->GetScreen<ConnectionScreen>();
  ui->ShowScreen<BonusCaseScreen>();
  game.SetInternetConnection(false);
  EXPECT_TRUE(game.InternetConnection());
  EXPECT_FALSE(connection->IsOpen());

  // Replaces the bonus screen, so the second half depends on the ended level alone.
  ui->ShowScreen<GameScreen>();
  game.SetState(GameState::Play);
  game.SetState(GameState::LevelFailed);
  game.SetInternetConnection(false);
  EXPECT_TRUE(game.InternetConnection());
  EXPECT_FALSE(connection->IsOpen());
}

TEST_F(GameManagerTest, LosingTheConnectionShowsItsScreenAndRestoresTheScreensAfter) {
  GameManager& game = MakeManager();
  ui->ShowScreen<GameScreen>();
  game.SetInternetConnection(false);
  EXPECT_FALSE(game.InternetConnection());
  EXPECT_TRUE(ui->GetScreen<ConnectionScreen>()->IsOpen());
  // The connection screen closes the others while it is open, and the manager has to remember them
  // to bring GameScreen back.
  EXPECT_EQ(ui->GetActiveScreens(), "ConnectionScreen");
  game.SetInternetConnection(true);
  EXPECT_EQ(ui->GetActiveScreens(), "GameScreen");
  EXPECT_TRUE(log_.Contains("ConnectionScreen => GameScreen"));
}

TEST_F(GameManagerTest, LevelTimerRunsOnlyDuringPlayOutsideTheGiftLevel) {
  GameManager& game = MakeManager();
  game.SetLevelTime(1.f);
  StepSeconds(0.5f);
  // The manager is not in Play yet, so the time stands still.
  EXPECT_FLOAT_EQ(game.LevelTime(), 1.f);
  game.SetState(GameState::Play);
  StepSeconds(0.5f);
  // The time goes down frame by frame, hence the tolerance.
  EXPECT_NEAR(game.LevelTime(), 0.5f, 0.02f);
  StepSeconds(1.f);
  // 0.5 s left and 1 s stepped would give -0.5, but the timer stops at exactly 0.
  EXPECT_EQ(game.LevelTime(), 0.f);  // never below zero
  game.SetLevelTime(1.f);
  // The state is still Play here, so only the gift level can be what holds the timer.
  game.SetIsGiftLevel(true);
  StepSeconds(0.5f);
  EXPECT_FLOAT_EQ(game.LevelTime(), 1.f);
}

TEST_F(GameManagerTest, ConnectionCheckFollowsTheTestToggleWhenNoneIsRequired) {
  GameManager& game = MakeManager();
  connectionCheck->testConnection = true;
  connectionCheck->isTestConnected = false;
  // The check repeats on a timer, so the toggle takes effect only after a wait, both when the
  // connection goes and when it returns.
  StepSeconds(1.2f);
  // Real-time waits: give the loop real seconds of the headless clock.
  EXPECT_FALSE(game.InternetConnection());
  connectionCheck->isTestConnected = true;
  StepSeconds(1.2f);
  EXPECT_TRUE(game.InternetConnection());
}

}  // namespace
}  // namespace lightfoot
