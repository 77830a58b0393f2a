/*
 * Drives the obstacle system through game state changes and single frames, then inspects the
 * resulting scene: spawned obstacles, the timing marker, gifts, keys, clue letters, scenery and
 * log output. Configuration and templates are prepared in the fixture's shared objects, BuildScene
 * creates the system under test, GoTo picks a location and level, and a state change or StartLevel
 * begins the run. Start performs the level set-up, Play lets obstacles scroll and further ones
 * spawn, and Step advances the frames in which entities appear and old objects disappear. Frame
 * timing matters throughout, so several checks depend on the exact number of steps taken before
 * them.
 */
#include <algorithm>
#include <cmath>
#include <set>

#include "systems/SystemsFixture.h"

namespace obstaclestest {
namespace {

using ObstacleSpawnTest = ObstacleSystemFixture;

// Follows the start of a level frame by frame. Start already spawns the first obstacle inside
// SetState, the first Play frame adds the second, and the second Play frame sets isStarted and
// attaches the timing marker.
TEST_F(ObstacleSpawnTest, OrdinaryLevelRevealsOneObstaclePlayAddsASecondAndStarts) {
  BuildScene();
  manager_->SetState(GameState::Start);
  ASSERT_EQ(system_->obstacles.size(), 1u);
  ObstacleController* first = system_->obstacles[0].Get();
  EXPECT_EQ(first->GetObject().name, "Laser");  // the copy suffix is removed
  EXPECT_FLOAT_EQ(first->GetTransform().Position().z, Spacing);
  EXPECT_EQ(first->GetTransform().Parent(), &manager_->GetTransform());
  ASSERT_NE(first->projector.Get(), nullptr);
  // The negative z puts the projector on the side the obstacle travels towards, 7 units further
  // out than the tutorial distance.
  EXPECT_EQ(first->projector->GetTransform().localPosition,
            glm::vec3(0.f, 13.5f, -(config_.sharedObstacleSettings.tutorialDistance + 7.f)));
  // The spawned object becomes an entity during a frame, not inside SetState, so the entity count
  // is read after a step.
  Step();
  EXPECT_EQ(ObstacleEntities(), 1);
  EXPECT_TRUE(Revealed(*first));
  EXPECT_FLOAT_EQ(first->GetTransform().Position().z, Spacing);  // nothing moves in Start

  manager_->SetState(GameState::Play);
  Step();
  ASSERT_EQ(system_->obstacles.size(), 2u);
  ObstacleController* second = system_->obstacles[1].Get();
  // Placed the record distance behind the first obstacle before this frame's scroll; it only
  // moves once it is an entity, from the next frame on.
  EXPECT_FLOAT_EQ(second->GetTransform().Position().z, 2.f * Spacing);
  // One frame lasts 1/60 s, so at a speed of 20 the first obstacle moves about 0.33 units here,
  // while the second has not moved yet.
  EXPECT_FLOAT_EQ(first->GetTransform().Position().z, Spacing - Speed / 60.f);
  EXPECT_FALSE(Revealed(*second));
  EXPECT_FALSE(system_->isStarted);
  EXPECT_EQ(zone_->Parent(), nullptr);

  // The second obstacle is now an entity as well. Starting and parenting the marker happen in this
  // frame, one later than the spawn.
  Step();
  EXPECT_EQ(ObstacleEntities(), 2);
  EXPECT_EQ(system_->obstacles.size(), 2u);  // never more than two alive
  EXPECT_TRUE(system_->isStarted);
  EXPECT_EQ(zone_->Parent(), &first->GetTransform());
  EXPECT_FALSE(Revealed(*second));
}

// Runs the same level once per hint value. The record is edited after BuildScene, so the system
// has to read the hint from the configuration at each level start and not keep a copy made when
// the scene was built.
TEST_F(ObstacleSpawnTest, TimingZoneHintChoosesTheColours) {
  struct Case {
    TimingZoneHint hint;
    bool green;
    bool red;
    bool enabled;
  };
  // None comes first: it leaves timingZoneEnabled as it was (still false).
  const Case cases[] = {{TimingZoneHint::None, false, false, false},
                        {TimingZoneHint::Green, true, false, true},
                        {TimingZoneHint::Red, false, true, true},
                        {TimingZoneHint::Both, true, true, true}};
  BuildScene();
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.hint));
    config_.locations[0].levels[0].obstacles[0].timingZoneHint = c.hint;
    // Cleared by hand because the flag survives from one pass to the next. Left at true after
    // Green, it would let Red and Both pass even if they never set it.
    system_->timingZoneEnabled = false;
    StartLevel(2);
    ASSERT_TRUE(system_->isStarted);
    EXPECT_EQ(zone_->Parent(), &system_->obstacles[0]->GetTransform());
    // The marker sits tutorialDistance in front of the obstacle, on the side it travels towards,
    // and as its child it scrolls along with it.
    EXPECT_EQ(zone_->localPosition,
              glm::vec3(0.f, 1.3f, -config_.sharedObstacleSettings.tutorialDistance));
    EXPECT_EQ(green_->ActiveSelf(), c.green);
    EXPECT_EQ(red_->ActiveSelf(), c.red);
    EXPECT_EQ(system_->timingZoneEnabled, c.enabled);
    if (c.enabled) {
      EXPECT_TRUE(zoneAnimator_->IsInState("TimingZoneEnabled"));
    }
  }
  // The next level set-up hides and detaches the marker.
  manager_->SetState(GameState::Start);
  EXPECT_EQ(zone_->Parent(), nullptr);
  EXPECT_FALSE(green_->ActiveSelf());
  EXPECT_FALSE(red_->ActiveSelf());
}

// A multiplier of 50 is neutral and 100 doubles the values, while 0 counts as not set and also
// gives a factor of 1, so a location without a multiplier still moves.
TEST_F(ObstacleSpawnTest, LevelSpeedScalesEveryDistanceButSelectAndNeverAccumulates) {
  const Configuration::Obstacle::Settings base = config_.sharedObstacleSettings;
  for (auto [multiplier, factor] : {std::pair{0, 1.f}, std::pair{50, 1.f}, std::pair{100, 2.f}}) {
    SCOPED_TRACE(multiplier);
    config_.locations[0].gameSpeedMultiplier = multiplier;
    // The scene is built in the first pass alone. Later passes change the multiplier under a
    // living system, which has to pick it up at the next state change.
    if (!system_) BuildScene();
    manager_->SetState(GameState::Start);
    // Scaling must begin from the configured values each time. If it began from the already scaled
    // ones, a multiplier of 100 would give a factor of 4 after this second refresh instead of 2.
    manager_->SetState(GameState::Pause);  // a second refresh
    const auto& scaled = system_->sharedObstacleSettings;
    EXPECT_FLOAT_EQ(scaled.distance, base.distance * factor);
    EXPECT_FLOAT_EQ(scaled.tutorialDistance, base.tutorialDistance * factor);
    EXPECT_FLOAT_EQ(scaled.minDistance, base.minDistance * factor);
    EXPECT_FLOAT_EQ(scaled.criticalDistance, base.criticalDistance * factor);
    EXPECT_FLOAT_EQ(scaled.enterDistance, base.enterDistance * factor);
    EXPECT_FLOAT_EQ(scaled.exitDistance, base.exitDistance * factor);
    EXPECT_FLOAT_EQ(scaled.enableFlamersDistance, base.enableFlamersDistance * factor);
    EXPECT_FLOAT_EQ(scaled.selectDistance, base.selectDistance);
    EXPECT_FLOAT_EQ(scaled.projectorMoveSpeed, base.projectorMoveSpeed);
    EXPECT_FLOAT_EQ(system_->speedByLevel, Speed * factor);
    // The scaled values live in the system's own copy. Writing them back to the shared
    // configuration would make the next refresh multiply them again.
    EXPECT_FLOAT_EQ(config_.sharedObstacleSettings.tutorialDistance, base.tutorialDistance);
    manager_->SetState(GameState::LevelFailed);
  }
}

// Watches three obstacles from spawn to removal. The first two go once they are 5 units behind the
// origin, while the last of the level stays until 50 units behind.
TEST_F(ObstacleSpawnTest, PassedObstaclesGoAtMinusFiveAndTheLastOneStaysToMinusFifty) {
  BuildScene();
  StartLevel(2);
  lightfoot::Player& player = PlayerComponent();

  std::vector<float> lastZ;  // z of each obstacle in the frame it was removed
  // Handles outlive their objects: Get returns null once the controller is destroyed, so an entry
  // can stay in the list after its obstacle has gone.
  std::vector<engine::Handle<ObstacleController>> watched;
  std::vector<float> seenZ;
  int passedBefore = 0;
  // The frame limit keeps a missing removal from looping forever. 1200 frames are 20 seconds, or
  // 400 units of travel at a speed of 20.
  for (int frame = 0; frame < 1200 && lastZ.size() < 3; ++frame) {
    for (const auto& handle : system_->obstacles) {
      if (std::find(watched.begin(), watched.end(), handle) == watched.end()) {
        watched.push_back(handle);
        seenZ.push_back(0.f);
      }
    }
    // Positions are read before the step, because a removed obstacle can no longer be asked for
    // its position afterwards.
    for (size_t i = 0; i < watched.size(); ++i) {
      if (ObstacleController* controller = watched[i].Get()) {
        seenZ[i] = controller->GetTransform().Position().z;
      }
    }
    Step();
    for (size_t i = 0; i < watched.size(); ++i) {
      const bool listed = std::find(system_->obstacles.begin(), system_->obstacles.end(),
                                    watched[i]) != system_->obstacles.end();
      // The obstacle still scrolls in the frame that removes it, hence one frame of travel is
      // subtracted from the last position seen. The index test records each removal once and
      // relies on obstacles leaving in the order they were first seen: after the first removal the
      // size is 1, so index 0 is skipped from then on.
      if (!listed && i >= lastZ.size()) lastZ.push_back(seenZ[i] - Speed / 60.f);
    }
    // The screen's progress and the swipe flag have to change in the same frame as the passed
    // count, so they are checked at once and not after the loop.
    if (player.passedObstacles > passedBefore) {
      passedBefore = player.passedObstacles;
      EXPECT_EQ(ScreenOf<lightfoot::GameScreen>().progress, player.passedObstacles);
      EXPECT_FALSE(player.isInSwipeRange);
    }
  }
  ASSERT_EQ(lastZ.size(), 3u);
  EXPECT_EQ(player.passedObstacles, 3);
  EXPECT_LE(lastZ[0], -5.f);
  // Removal is tested once per frame and a frame covers about 0.33 units, so the overshoot past
  // the limit stays under half a unit.
  EXPECT_GT(lastZ[0], -5.5f);
  EXPECT_LE(lastZ[1], -5.f);
  EXPECT_GT(lastZ[1], -5.5f);
  EXPECT_LE(lastZ[2], -50.f);
  EXPECT_GT(lastZ[2], -50.5f);
}

TEST_F(ObstacleSpawnTest, PassingRecolorsTheObstacleToItsEndColour) {
  BuildScene();
  StartLevel(2);
  ObstacleController* first = system_->obstacles[0].Get();
  EXPECT_NE(first->startColor, first->endColor);  // random mode picks two different colours
  ASSERT_TRUE(StepWhile([&] { return PlayerComponent().passedObstacles == 0; }));
  EXPECT_EQ(first->color, first->endColor);
  EXPECT_TRUE(runState_->resetSnap);
}

// The template is built without linking its controller, so the recolouring on passing works only
// if the reference gets filled in at run time.
TEST_F(ObstacleSpawnTest, AnObstacleWithoutAControllerReferenceUsesItsOwnController) {
  MakeObstacleTemplate("Obstacles/Unlinked", {SwipeDirection::Up}, lightfoot::ObstacleType::Laser,
                       /*linkController=*/false);
  config_.locations[0].levels[1].obstacles[0] = Record("Obstacles/Unlinked");
  BuildScene();
  GoTo(0, 1);
  StartLevel(2);
  ObstacleController* first = system_->obstacles[0].Get();
  // The provider fills the empty reference with the obstacle's own controller.
  EXPECT_EQ(Obstacles().at(0)->laserColor.Get(), first);
  EXPECT_EQ(system_->ControllerOf(*Obstacles().at(0)), first);
  ASSERT_TRUE(StepWhile([&] { return PlayerComponent().passedObstacles == 0; }));
  EXPECT_EQ(first->color, first->endColor);
}

// A template lacking its controller must be rejected completely: the failure is logged, the
// obstacle list stays empty and the copy is removed from the scene.
TEST_F(ObstacleSpawnTest, ATemplateWithoutAControllerLeavesNoCopyBehind) {
  // Marked for conversion like a real obstacle: a copy left behind would become an entity.
  engine::SceneObject* broken = Engine().Templates().Create("Obstacles/Broken", "Broken");
  broken->AddComponent<lightfoot::ObstacleProvider>()->value.moves = {SwipeDirection::Up};
  broken->AddComponent<ecs::ConvertToEntity>();
  config_.locations[0].levels[1].obstacles[0] = Record("Obstacles/Broken");
  BuildScene();
  GoTo(0, 1);
  manager_->SetState(GameState::Start);
  EXPECT_TRUE(log_.Contains("Obstacle Broken has no ObstacleController!"));
  EXPECT_TRUE(system_->obstacles.empty());
  EXPECT_EQ(Scene().Find("Broken"), nullptr);
  // Gives conversion time to run, since a leftover copy would show up as an entity only after a
  // frame. Inactive objects are searched too, so a copy that was merely hidden also counts as left
  // behind.
  Step(2);
  EXPECT_EQ(ObstacleEntities(), 0);
  EXPECT_TRUE(Scene().FindAll<lightfoot::ObstacleProvider>(/*includeInactive=*/true).empty());
}

TEST_F(ObstacleSpawnTest, ColourModeTakesTheRecordColours) {
  config_.laserColorMode = lightfoot::LaserColorMode::Color;
  auto& record = config_.locations[0].levels[0].obstacles[0];
  record.startColor = engine::Color{0.1f, 0.2f, 0.3f, 1.f};
  record.endColor = engine::Color{0.4f, 0.5f, 0.6f, 1.f};
  BuildScene();
  manager_->SetState(GameState::Start);
  EXPECT_EQ(system_->obstacles[0]->startColor, record.startColor);
  EXPECT_EQ(system_->obstacles[0]->endColor, record.endColor);
}

// Unlike an ordinary level, Start spawns nothing here. Play adds one obstacle per frame, so
// isStarted turns true on the third Play frame instead of the second.
TEST_F(ObstacleSpawnTest, GiftLevelStartsEmptyAndEveryObstacleCarriesAGift) {
  BuildScene();
  manager_->SetIsGiftLevel(true);
  manager_->SetState(GameState::Start);
  EXPECT_TRUE(system_->obstacles.empty());
  Step();
  manager_->SetState(GameState::Play);
  Step();
  EXPECT_EQ(system_->obstacles.size(), 1u);
  Step();
  EXPECT_EQ(system_->obstacles.size(), 2u);
  EXPECT_FALSE(system_->isStarted);
  Step();
  EXPECT_TRUE(system_->isStarted);
  EXPECT_TRUE(Revealed(*system_->obstacles[0]));

  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const auto gifts = Children<lightfoot::Gift>(system_->obstacles[i]->GetTransform());
    // The second obstacle is the last of the level and carries the final gift on top of its
    // ordinary one.
    ASSERT_EQ(gifts.size(), i == 1 ? 2u : 1u);
    const lightfoot::Gift& gift = *gifts[0];
    EXPECT_FALSE(gift.IsFinal());
    // With the two bounds below, the possible rewards are 10, 20, 30, 40 and 50.
    EXPECT_EQ(gift.Reward() % 10, 0);
    EXPECT_GE(gift.Reward(), 10);
    EXPECT_LE(gift.Reward(), 50);
    // At twice one of the anchors 1 to 8.
    bool atAnchor = false;
    for (int k = 1; k <= 8; ++k) {
      atAnchor = atAnchor || gift.GetTransform().localPosition == 2.f * AnchorAt(k);
    }
    EXPECT_TRUE(atAnchor);
  }
  const auto lastGifts = Children<lightfoot::Gift>(system_->obstacles[1]->GetTransform());
  const lightfoot::Gift& final = *lastGifts[1];
  EXPECT_TRUE(final.IsFinal());
  EXPECT_EQ(final.Reward(), 0);
  EXPECT_EQ(system_->finalGift.Get(), &final);
  // Fifty units further along z than the doubled fourth anchor, so the final gift arrives well
  // after the obstacle it belongs to.
  EXPECT_EQ(final.GetTransform().localPosition, 2.f * AnchorAt(4) + glm::vec3(0.f, 0.f, 50.f));
}

// A key appears when the record asks for one, the location is not the first and the location bonus
// has not been taken. Each case that expects no key breaks just one of these conditions.
TEST_F(ObstacleSpawnTest, KeysOnlyOutsideTheFirstLocationAndBeforeTheLocationBonus) {
  struct Case {
    int location;
    bool bonusTaken;
    bool key;
  };
  // The first location's record is given a key too, so only the location decides.
  config_.locations[0].levels[0].obstacles[1].key = true;
  BuildScene();
  for (const Case& c : {Case{0, false, false}, Case{1, false, true}, Case{1, true, false}}) {
    // Packs both inputs into one number for the failure message: 0, 10 and 11 for the three cases.
    SCOPED_TRACE(c.location * 10 + c.bonusTaken);
    GoTo(c.location, 0);
    manager_->IsGetLocationBonus = c.bonusTaken;
    StartLevel(1);
    ASSERT_EQ(system_->obstacles.size(), 2u);
    const ObstacleController& second = *system_->obstacles[1].Get();
    EXPECT_EQ(second.key.Get() != nullptr, c.key);
    EXPECT_EQ(Children<lightfoot::Key>(second.GetTransform()).size(), c.key ? 1u : 0u);
    EXPECT_EQ(system_->obstacles[0]->key.Get(), nullptr);
    manager_->SetState(GameState::LevelFailed);
  }
}

TEST_F(ObstacleSpawnTest, ClueLetterGoesUnderTheCluePartAndAMissingLetterIsLogged) {
  // Written in lower case here, yet the log message below names the letter in upper case.
  config_.locations[1].levels[0].obstacles[2].clue = "c";
  BuildScene();
  GoTo(1, 0);
  manager_->SetState(GameState::Start);
  const ObstacleController& first = *system_->obstacles[0].Get();
  const auto clues = Children<lightfoot::Clue>(first.GetTransform());
  ASSERT_EQ(clues.size(), 1u);
  const lightfoot::Clue& clue = *clues[0];
  const engine::Transform& part = clue.part->GetTransform();
  ASSERT_EQ(part.ChildCount(), 1u);
  const engine::Transform& letter = *part.GetChild(0);
  EXPECT_EQ(letter.GetObject().name, "a(Clone)");
  // World scale, so the scales of all the parents are included and the letter's size does not
  // depend on how the clue part is scaled.
  EXPECT_NEAR(letter.LossyScale().x, 1.5f, 1e-5f);
  EXPECT_NEAR(letter.Position().y, first.GetTransform().Position().y - 0.5f, 1e-5f);
  // Turned half round: the letter faces the player.
  EXPECT_NEAR(letter.Forward().z, -1.f, 1e-5f);
  // The controller shows and hides the clue object's first child.
  EXPECT_EQ(first.clue.Get(), &clue.GetTransform().GetChild(0)->GetObject());

  // Spawn the rest of the level: the third record asks for a letter the alphabet lacks.
  manager_->SetState(GameState::Play);
  // spawnObstacle reaches 3 once the third record has been used, which makes the newest list entry
  // the third obstacle.
  ASSERT_TRUE(StepWhile([&] { return system_->spawnObstacle < 3; }));
  EXPECT_TRUE(log_.Contains("Letter C not found!"));
  const ObstacleController& third = *system_->obstacles.back().Get();
  const auto lastClues = Children<lightfoot::Clue>(third.GetTransform());
  ASSERT_EQ(lastClues.size(), 1u);  // the holder stays, without a letter
  EXPECT_EQ(lastClues[0]->part->GetTransform().ChildCount(), 0u);
  EXPECT_EQ(third.clue.Get(), nullptr);
}

// The obstacle records keep their clue letters. Clearing the location's word alone must be enough
// to suppress even the empty clue holder.
TEST_F(ObstacleSpawnTest, NoClueLettersWhenTheLocationHasNoClueWord) {
  config_.locations[1].clue.clear();
  BuildScene();
  GoTo(1, 0);
  manager_->SetState(GameState::Start);
  EXPECT_TRUE(Children<lightfoot::Clue>(system_->obstacles[0]->GetTransform()).empty());
}

TEST_F(ObstacleSpawnTest, SceneryLinesTheCorridorAndKeepsClearOfObstacles) {
  BuildScene();
  manager_->SetState(GameState::Start);
  Step();

  std::vector<float> positions;
  // The pool keeps spare pieces in its queues next to those in use, so activity tells them apart.
  // The queues are grouped by name and not by position, hence the sort.
  for (const auto& [name, queue] : pool_->GetPool("Props/city")->source) {
    for (const auto& handle : queue) {
      if (handle->ActiveSelf()) positions.push_back(handle->GetTransform().Position().z);
    }
  }
  std::sort(positions.begin(), positions.end());
  // Width 4, range 1: each next piece 3 further; the tenth would stand 3 units before the
  // obstacle at 30 and is pushed forward by width / 2 + gap = 4.
  const std::vector<float> expected = {0.f, 3.f, 6.f, 9.f, 12.f, 15.f, 18.f, 21.f, 24.f, 31.f};
  ASSERT_EQ(positions.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_FLOAT_EQ(positions[i], expected[i]);

  // A piece that fell 10 units behind goes back to its pool and a new one is placed ahead.
  engine::SceneObject* nearest = nullptr;
  for (const auto& [name, queue] : pool_->GetPool("Props/city")->source) {
    for (const auto& handle : queue) {
      // Exact comparison works because the first piece is placed at 0 and nothing scrolls in
      // Start.
      if (handle->ActiveSelf() && handle->GetTransform().Position().z == 0.f)
        nearest = handle.Get();
    }
  }
  ASSERT_NE(nearest, nullptr);
  nearest->GetTransform().SetPosition(glm::vec3(0.f, 0.f, -10.f));
  Step();
  EXPECT_FALSE(nearest->ActiveSelf());
  ASSERT_NE(system_->spawnScenery.Get(), nullptr);
  // The last piece stood at 31 and the usual step of 3 gives 34, which is already clear of the
  // obstacle at 30.
  EXPECT_FLOAT_EQ(system_->spawnScenery->GetTransform().Position().z, 34.f);
}

// Restarting after a failure must drop the old run's obstacles and its leftover run state before
// the new ones are used.
TEST_F(ObstacleSpawnTest, NewLevelAfterAFailureRemovesTheOldObstaclesFirst) {
  BuildScene();
  StartLevel(3);
  std::vector<engine::Handle<ObstacleController>> old = system_->obstacles;
  ASSERT_EQ(old.size(), 2u);
  // This flag holds the obstacles still until a swipe. Carried over into the next level, it would
  // freeze the new run from its first frame.
  runState_->IsNearToPlayer = true;  // died while the obstacles waited for a swipe
  manager_->SetState(GameState::LevelFailed);
  Step();
  manager_->SetState(GameState::Start);
  ASSERT_EQ(system_->obstacles.size(), 1u);
  EXPECT_TRUE(std::find(old.begin(), old.end(), system_->obstacles[0]) == old.end());
  Step();
  // The old objects are gone after one frame, and the entity count shows that their entities went
  // with them.
  for (const auto& handle : old) EXPECT_EQ(handle.Get(), nullptr);
  EXPECT_EQ(ObstacleEntities(), 1);
  EXPECT_FLOAT_EQ(system_->obstacles[0]->GetTransform().Position().z, Spacing);
  // The new run moves again without a swipe.
  EXPECT_FALSE(runState_->IsNearToPlayer);
  manager_->SetState(GameState::Play);
  Step();
  EXPECT_LT(system_->obstacles[0]->GetTransform().Position().z, Spacing);
}

// The key is overwritten by each spawn and holds the location, the zero-based level index and the
// obstacle's name, so a crash report shows what was spawned last.
TEST_F(ObstacleSpawnTest, SpawnSetsTheCrashKeyWithTheObstacleId) {
  ASSERT_TRUE(StartServices());
  BuildScene();
  GoTo(1, 1);
  manager_->SetState(GameState::Start);
  EXPECT_EQ(lightfoot::FirebaseManager::GetCustomKey("spawn_obstacle").value_or(""),
            "location: harbor level: 1 obstacle: Laser");
  // Switched on after the ordinary set-up, so the next spawn, in the first Play frame, already
  // uses the gift level's obstacle, named Empty.
  manager_->SetIsGiftLevel(true);
  manager_->SetState(GameState::Play);
  Step();
  EXPECT_EQ(lightfoot::FirebaseManager::GetCustomKey("spawn_obstacle").value_or(""),
            "location: harbor level: 1 obstacle: Empty");
}

}  // namespace
}  // namespace obstaclestest
