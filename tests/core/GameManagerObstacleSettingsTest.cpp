/*
 * Tests GameManager::FetchObstacleSettings, which rereads the obstacle ranges from a RowSource
 * into config.obstacleRangeSettings and sets the level up again. WatchedRanges stands in for the
 * source: it returns fixed rows and records which range was asked for and whether the button was
 * off at that moment. The fixture's MakeManager must run before the fetch, since it creates the
 * manager and points both button and watched at the control.
 */
#include <optional>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/Button.h"

#include "content/Configuration.h"
#include "content/import/RowSource.h"
#include "core/GameManager.h"
#include "save/GameData.h"
#include "services/ServicesHarness.h"
#include "support/ScreenTree.h"
#include "support/SmallContent.h"
#include "ui/AddMoneyView.h"
#include "ui/UIManager.h"

namespace lightfoot {
namespace {

// A range table that notes whether the control's button was off while it was read.
class WatchedRanges final : public RowSource {
 public:
  // The pointer is held by reference, so it is read when the range is fetched, and the caller's
  // variable must outlive this object.
  WatchedRanges(TableRows rows, const engine::Button*& button)
      : rows_(std::move(rows)), button_(button) {}
  std::optional<TableRows> GetRange(const std::string&, const std::string& range) override {
    asked = range;
    buttonWasOff = button_ && !button_->interactable;
    return rows_;
  }
  std::string asked;
  bool buttonWasOff = false;

 private:
  TableRows rows_;
  const engine::Button*& button_;
};

class FetchObstacleSettingsTest : public testsupport::ServicesFixture {
 protected:
  FetchObstacleSettingsTest() {
    testsupport::AddLocation(config, "city", 2, 2);
    testsupport::AddSkin(config, "agent");
    EXPECT_TRUE(StartServices());
  }

  GameManager& MakeManager() {
    engine::SceneObject* object = Scene().CreateObject("GameManager");
    gameData = object->AddComponent<GameData>();
    gameData->Initialize(config);
    UIManager* ui = testsupport::MakeScreenTree(Scene());
    AddMoneyView* moneyView = object->AddComponent<AddMoneyView>();
    manager = object->AddComponent<GameManager>();
    manager->SetConfig(&config);
    ui->Initialize(gameData, manager, nullptr);
    manager->ui = ui;
    ui->addMoneyVew = &moneyView->GetObject();
    manager->Initialize(gameData);
    button = Scene().CreateObject("FetchObstacleSettings")->AddComponent<engine::Button>();
    manager->fetchObstacleSettings = button;
    watched = button;
    return *manager;
  }

  Configuration config;
  GameData* gameData = nullptr;
  GameManager* manager = nullptr;
  engine::Button* button = nullptr;
  // A Button* variable cannot bind to the const Button*& that WatchedRanges takes, hence this
  // second pointer to the same button.
  const engine::Button* watched = nullptr;
};

TEST_F(FetchObstacleSettingsTest, RereadsRangesWithTheButtonOffThenSetsTheLevelUp) {
  GameManager& game = MakeManager();
  // This old entry must be gone after the fetch, which replaces the list.
  config.obstacleRangeSettings.push_back({"OLD", 3, 4});
  WatchedRanges ranges({{"S1", "0.5", "0"}, {"MOV2", "2", "4.5"}}, watched);
  game.obstacleRangesSource = &ranges;
  game.SetState(GameState::Start);
  std::vector<std::pair<GameState, GameState>> states;
  // Added after the first SetState, so only the changes made by the fetch are recorded.
  GameManager::OnChangeGameState.Add(
      [&](GameState state, GameState previous) { states.emplace_back(state, previous); });

  game.FetchObstacleSettings();

  EXPECT_EQ(ranges.asked, "Obstacle range!A2:C");
  EXPECT_TRUE(ranges.buttonWasOff);
  EXPECT_TRUE(button->interactable);
  ASSERT_EQ(config.obstacleRangeSettings.size(), 2u);
  EXPECT_EQ(config.obstacleRangeSettings[0].id, "S1");
  // The row "0.5", "0" comes out as 1 to 1: both bounds are raised to 1. The second row keeps its
  // 4.5.
  EXPECT_FLOAT_EQ(config.obstacleRangeSettings[0].min, 1.f);
  EXPECT_FLOAT_EQ(config.obstacleRangeSettings[0].max, 1.f);
  EXPECT_FLOAT_EQ(config.obstacleRangeSettings[1].max, 4.5f);
  // Setting Start while already in Start raises no event, so the level set-up goes through None
  // and back.
  EXPECT_EQ(states, (std::vector<std::pair<GameState, GameState>>{
                        {GameState::None, GameState::Start}, {GameState::Start, GameState::None}}));
  EXPECT_EQ(game.State(), GameState::Start);
}

TEST_F(FetchObstacleSettingsTest, ABadRowIsReportedAndTheButtonComesBack) {
  GameManager& game = MakeManager();
  WatchedRanges ranges({{"S1", "2", "3"}, {"S2", "x", "3"}}, watched);
  game.obstacleRangesSource = &ranges;
  game.FetchObstacleSettings();
  EXPECT_TRUE(button->interactable);
  // The good row before the bad one is kept.
  EXPECT_EQ(config.obstacleRangeSettings.size(), 1u);
  // The range begins at sheet row 2, so the second entry is row 3.
  EXPECT_TRUE(log_.Contains("Obstacle range row 3: column B \"x\" is not a number"));
  EXPECT_EQ(game.State(), GameState::Start);
}

}  // namespace
}  // namespace lightfoot
