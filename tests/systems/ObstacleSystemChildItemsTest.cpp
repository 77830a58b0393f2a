/*
 * Checks what the obstacle system hangs on obstacles as they spawn: clues, keys and boosters,
 * where each one sits and which booster types may follow each other. Tests shape the level records
 * or templates, build the scene, choose a level with GoTo and then inspect either a few obstacles
 * or every booster of a complete run. Booster choice is random, so those tests check rules that
 * hold for any draw, or wide bounds, over long levels. A raised base speed gets such levels
 * finished within the frame limit.
 */
#include <algorithm>
#include <map>

#include "systems/SystemsFixture.h"

namespace obstaclestest {
namespace {

class ObstacleChildItemsTest : public ObstacleSystemFixture {
 protected:
  // A level of `count` records of one template, in the second location (not the initial level).
  void UseLevel(const std::string& prefab, int count) {
    // Replaces the level that GoTo(1, 1) selects; the tests call it before BuildScene.
    std::vector<Configuration::Obstacle> records(static_cast<size_t>(count), Record(prefab));
    config_.locations[1].levels[1] = MakeLevel(records);
  }

  // Plays the current level to the end, returning every booster placed, in placement order, and
  // how many obstacles were spawned.
  std::vector<Booster::Type> PlayCollectingBoosters(int* spawned = nullptr) {
    // Looks at spawnedBoosters before each frame and notes handles it has not met before, since a
    // booster stays listed over many frames. The type is copied at first sight, so the result does
    // not depend on the booster still existing later. The frame limit ends the loop if the level
    // never leaves Play.
    std::vector<Booster::Type> placed;
    std::vector<engine::Handle<Booster>> known;
    StartLevel(1);
    for (int frame = 0; frame < 20000 && manager_->State() == GameState::Play; ++frame) {
      for (const auto& handle : system_->spawnedBoosters) {
        if (std::find(known.begin(), known.end(), handle) != known.end()) continue;
        known.push_back(handle);
        placed.push_back(handle->type);
      }
      Step();
    }
    if (spawned) *spawned = system_->spawnObstacle;
    return placed;
  }

  // Obstacles (by controller) that carry a booster child, with the booster's local position.
  std::map<const ObstacleController*, std::vector<const Booster*>> BoostersOnObstacles() {
    // Searches the obstacles' children instead of the system's own list. An obstacle without a
    // booster gets no entry, so the map's size is the number of obstacles that carry one.
    std::map<const ObstacleController*, std::vector<const Booster*>> found;
    for (const auto& handle : system_->obstacles) {
      for (const Booster* booster : Children<Booster>(handle->GetTransform())) {
        found[handle.Get()].push_back(booster);
      }
    }
    return found;
  }
};

TEST_F(ObstacleChildItemsTest, ClueSitsOnItsAnchorAndIsTheImportantAndTutorialMove) {
  struct Case {
    SwipeDirection clueAnchor;
    bool leftSide;
  };
  config_.maxBoostersPerObstacle = 2;  // boosters allowed: still none on a clue obstacle
  BuildScene();
  for (const Case& c : {Case{SwipeDirection::UpLeft, true}, Case{SwipeDirection::Up, false},
                        Case{SwipeDirection::DownLeft, true}}) {
    SCOPED_TRACE(static_cast<int>(c.clueAnchor));
    Configuration::Obstacle& record = config_.locations[1].levels[0].obstacles[0];
    record.clueAnchor = c.clueAnchor;
    // The system writes the tutorial move into the configuration record, which outlives the case,
    // so a value from the case before must not be left in it.
    record.tutorialMove = SwipeDirection::None;
    GoTo(1, 0);
    manager_->SetState(GameState::Start);
    Step();
    Obstacle& obstacle = *Obstacles().at(0);
    ASSERT_NE(obstacle.clue.Get(), nullptr);
    EXPECT_TRUE(obstacle.updateChildItems);
    EXPECT_EQ(obstacle.clue->GetTransform().localPosition,
              2.f * AnchorAt(static_cast<int>(c.clueAnchor)));
    EXPECT_EQ(obstacle.clue->isLeftSide, c.leftSide);
    EXPECT_EQ(obstacle.importantMove, c.clueAnchor);
    EXPECT_EQ(record.tutorialMove, c.clueAnchor);
    EXPECT_EQ(obstacle.helperMoves, obstacle.moves);
    EXPECT_TRUE(Children<Booster>(obstacle.transform->GetTransform()).empty());
    // Ends this run so that the next case can enter Start afresh.
    manager_->SetState(GameState::LevelFailed);
  }
}

TEST_F(ObstacleChildItemsTest, ClueWithoutAnchorTakesOneOfTheObstacleMoves) {
  BuildScene();
  GoTo(1, 0);
  manager_->SetState(GameState::Start);
  Step();
  Obstacle& obstacle = *Obstacles().at(0);
  ASSERT_NE(obstacle.clue.Get(), nullptr);
  // The choice among the moves is open, so the test reads which one was taken, requires it to be
  // one of the obstacle's moves and then expects the clue at that anchor.
  ASSERT_TRUE(std::find(obstacle.moves.begin(), obstacle.moves.end(), obstacle.importantMove) !=
              obstacle.moves.end());
  EXPECT_EQ(obstacle.clue->GetTransform().localPosition,
            2.f * AnchorAt(static_cast<int>(obstacle.importantMove)));
}

TEST_F(ObstacleChildItemsTest, KeyGoesToAMoveAnchorButAPrecedingClueStopsTheWalk) {
  // Record 1 carries a key alone; record 0 a clue and then a key.
  config_.locations[1].levels[0].obstacles[0].key = true;
  BuildScene();
  GoTo(1, 0);
  StartLevel(2);
  const std::vector<Obstacle*> obstacles = Obstacles();
  ASSERT_EQ(obstacles.size(), 2u);

  const Obstacle& both = *obstacles[0];
  ASSERT_NE(both.clue.Get(), nullptr);
  // The key object exists as a child, but the walk over the child items ended at the clue, so the
  // key was neither recorded on the obstacle nor moved to an anchor.
  EXPECT_EQ(both.key.Get(), nullptr);
  const auto keys = Children<lightfoot::Key>(both.transform->GetTransform());
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(keys[0]->GetTransform().localPosition, glm::vec3(0.f));  // where it was created
  EXPECT_EQ(both.clue->GetTransform().localPosition,
            2.f * AnchorAt(static_cast<int>(both.importantMove)));

  const Obstacle& keyOnly = *obstacles[1];
  ASSERT_NE(keyOnly.key.Get(), nullptr);
  EXPECT_EQ(keyOnly.clue.Get(), nullptr);
  EXPECT_TRUE(std::find(keyOnly.moves.begin(), keyOnly.moves.end(), keyOnly.importantMove) !=
              keyOnly.moves.end());
  EXPECT_EQ(keyOnly.key->GetTransform().localPosition,
            2.f * AnchorAt(static_cast<int>(keyOnly.importantMove)));
}

TEST_F(ObstacleChildItemsTest, NoBoosterInTheVeryFirstLevelNorOnGiftLevels) {
  config_.maxBoostersPerObstacle = 2;
  config_.SetBaseGameSpeed(120.f);
  BuildScene();
  GoTo(0, 0);  // the initial level
  EXPECT_TRUE(PlayCollectingBoosters().empty());

  manager_->SetIsGiftLevel(true);
  EXPECT_TRUE(PlayCollectingBoosters().empty());

  manager_->SetIsGiftLevel(false);
  GoTo(0, 1);  // an ordinary level: every obstacle gets one
  int spawned = 0;
  // Three obstacles give three boosters although the maximum is 2, because an obstacle carries at
  // most one.
  EXPECT_EQ(PlayCollectingBoosters(&spawned).size(), 3u);
  EXPECT_EQ(spawned, 3);
}

TEST_F(ObstacleChildItemsTest, MoneyOnlyModePutsMoneyOrPoisonOnAboutHalfTheObstacles) {
  config_.SpawnOnlyMoneyBooster = true;
  config_.SetBaseGameSpeed(300.f);
  UseLevel("Obstacles/Wide", 60);
  BuildScene();
  GoTo(1, 1);
  int spawned = 0;
  const std::vector<Booster::Type> placed = PlayCollectingBoosters(&spawned);
  // Shows that the whole level ran, so the bounds on the booster count are measured against all 60
  // obstacles.
  EXPECT_EQ(spawned, 60);
  // With even odds about 30 are expected, with a spread of roughly 4, so limits of 15 and 45 leave
  // ample room for chance.
  EXPECT_GT(placed.size(), 15u);
  EXPECT_LT(placed.size(), 45u);
  bool poison = false;
  for (Booster::Type type : placed) {
    EXPECT_TRUE(type == Booster::Type::ExtraMoney || type == Booster::Type::Poison);
    poison = poison || type == Booster::Type::Poison;
  }
  EXPECT_TRUE(poison);  // with four free anchors Poison is a candidate
}

TEST_F(ObstacleChildItemsTest, ASingleFreeAnchorNeverCarriesPoison) {
  config_.SpawnOnlyMoneyBooster = true;
  config_.SetBaseGameSpeed(300.f);
  UseLevel("Obstacles/Single", 40);
  BuildScene();
  GoTo(1, 1);
  const std::vector<Booster::Type> placed = PlayCollectingBoosters();
  // Without this the loop below would pass on an empty list.
  ASSERT_FALSE(placed.empty());
  for (Booster::Type type : placed) EXPECT_EQ(type, Booster::Type::ExtraMoney);
}

TEST_F(ObstacleChildItemsTest, BoosterMovesLimitWhereABoosterGoes) {
  config_.maxBoostersPerObstacle = 1;
  UseLevel("Obstacles/Wide", 2);
  // The template allows boosters only at the right anchor.
  Engine()
      .Templates()
      .Get("Obstacles/Wide")
      ->GetComponent<lightfoot::ObstacleProvider>()
      ->value.boosterMoves = {SwipeDirection::Right};
  BuildScene();
  GoTo(1, 1);
  StartLevel(3);
  const auto boosters = BoostersOnObstacles();
  // Both obstacles must have spawned with a booster, or the loop would check less than it seems
  // to.
  ASSERT_EQ(boosters.size(), 2u);
  for (const auto& [controller, list] : boosters) {
    ASSERT_EQ(list.size(), 1u);  // one booster per obstacle whatever the maximum
    EXPECT_EQ(list[0]->GetTransform().localPosition, 2.f * AnchorAt(1));
    // The template leaves a single anchor open, and Poison is not a candidate then.
    EXPECT_NE(list[0]->type, Booster::Type::Poison);
    // The controller shows and hides it with the obstacle.
    ASSERT_EQ(controller->boosters.size(), 1u);
    EXPECT_EQ(controller->boosters[0].Get(), &list[0]->GetObject());
  }
}

TEST_F(ObstacleChildItemsTest, AfterSlowOrPoisonComeTimeOrSpeedUpAndMoneyAtMostTwice) {
  config_.maxBoostersPerObstacle = 1;
  config_.SetBaseGameSpeed(300.f);
  UseLevel("Obstacles/Wide", 80);
  BuildScene();
  GoTo(1, 1);
  const std::vector<Booster::Type> placed = PlayCollectingBoosters();
  // A full count also shows that no booster was missed, so neighbours in the list really were
  // placed one after the other, which the check of the previous type relies on.
  ASSERT_EQ(placed.size(), 80u);  // every obstacle gets one outside money-only mode
  int money = 0;
  int restricted = 0;
  for (size_t i = 0; i < placed.size(); ++i) {
    if (placed[i] == Booster::Type::ExtraMoney) ++money;
    // The first booster has no predecessor to restrict it.
    if (i == 0) continue;
    const Booster::Type previous = placed[i - 1];
    if (previous == Booster::Type::SlowDown || previous == Booster::Type::Poison) {
      ++restricted;
      EXPECT_TRUE(placed[i] == Booster::Type::ExtraTime || placed[i] == Booster::Type::SpeedUp)
          << "booster " << i;
    }
  }
  // Makes sure that a Slow or Poison booster was followed by another at least once, so the rule
  // was really put to the test.
  EXPECT_GT(restricted, 0);
  EXPECT_LE(money, 2);
}

TEST_F(ObstacleChildItemsTest, APauseForgetsTheBoostersOfTheRun) {
  config_.maxBoostersPerObstacle = 1;
  UseLevel("Obstacles/Wide", 3);
  BuildScene();
  GoTo(1, 1);
  StartLevel(3);
  // The list must hold something before the pause, or finding it empty afterwards would mean
  // nothing.
  ASSERT_FALSE(system_->spawnedBoosters.empty());
  manager_->SetState(GameState::Pause);
  // No Step follows the pause, so the state change itself has to clear the list and the last
  // booster.
  EXPECT_TRUE(system_->spawnedBoosters.empty());
  EXPECT_EQ(system_->lastAddedBooster.Get(), nullptr);
}

}  // namespace
}  // namespace obstaclestest
