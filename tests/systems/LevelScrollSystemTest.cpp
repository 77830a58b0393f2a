/*
 * Checks how the level corridor scrolls: the speed and distance counted, the states in which
 * pieces move, the wrapping of lanes, the removal of debris and the rebuilding of lanes when the
 * location changes. Objects carrying a LevelScrollProvider and ConvertToEntity become LevelScroll
 * entities in the next frame, so a test makes its pieces, runs a Step and then measures. The tests
 * steer the system through manager_, config_ and runState_, and read the results from transforms,
 * scroll_, PlayerComponent() and the entity filter. A frame lasts 1/60 s, which gives the expected
 * travel per frame.
 */
#include <cmath>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <gtest/gtest.h>

#include "core/LevelScroll.h"
#include "systems/SystemsFixture.h"

namespace systemstest {
namespace {

using lightfoot::ComponentType;
using lightfoot::LevelScroll;

// Spacing of neighbouring lanes along z, and also how far behind a lane must be before it jumps. A
// corridor has six lanes, so a jump is 6 × 63.86 = 383.16 units and puts the rearmost lane one
// step past the farthest.
constexpr float LaneStep = 63.86f;

class LevelScrollSystemTest : public SystemsFixture {
 protected:
  // The two lane templates differ in x and y, so a lane's position tells which location it was
  // copied from. The desert is added behind the fixture's own location and is therefore
  // locations[1]; its multiplier of 100 doubles the level speed.
  void SetUp() override {
    MakeLaneTemplate("Lanes/City", {1.f, 0.f, -20.f});
    MakeLaneTemplate("Lanes/Desert", {0.f, -1.f, -10.f});
    Configuration::Location& desert = testsupport::AddLocation(config_, "desert");
    desert.lane.path = "Lanes/Desert";
    desert.gameSpeedMultiplier = 100;
    BuildScene();
  }

  void MakeLaneTemplate(const std::string& path, glm::vec3 position) {
    engine::SceneObject* lane = Engine().Templates().Create(path, "Lane");
    lane->GetTransform().localPosition = position;
    lane->AddComponent<lightfoot::LevelScrollProvider>()->value.type = ComponentType::Lane;
    lane->AddComponent<ecs::ConvertToEntity>();
  }

  // A scrolling piece of the scene, converted in the next frame.
  engine::SceneObject* MakePiece(ComponentType type, glm::vec3 position) {
    engine::SceneObject* piece = Scene().CreateObject("Piece");
    piece->GetTransform().SetPosition(position);
    piece->AddComponent<lightfoot::LevelScrollProvider>()->value.type = type;
    // Until a Step has run, the piece has no entity, so it is neither scrolled nor found through
    // the filter.
    piece->AddComponent<ecs::ConvertToEntity>();
    return piece;
  }

  // Play with the level running; the first location's corridor is built.
  void RunLevel() {
    manager_->SetLocation(&config_.locations[0]);
    StartPlay();
    // The Play state alone moves nothing; this flag has to be up as well.
    runState_->isRunning = true;
  }

  // Goes through the entities, so lanes not yet converted are missing from the result. The
  // pointers are raw and dangle once a location change has replaced the lanes; a test that needs
  // to look at them afterwards must take handles first.
  std::vector<engine::Transform*> Lanes() {
    std::vector<engine::Transform*> lanes;
    for (auto [entity, scroll] : world_->GetFilter<LevelScroll>()) {
      if (scroll.type == ComponentType::Lane) lanes.push_back(scroll.transform.Get());
    }
    return lanes;
  }
};

TEST_F(LevelScrollSystemTest, ScrollsEveryPieceAlongItsOwnBackAtTheGameSpeed) {
  manager_->SetLocation(&config_.locations[1]);  // multiplier 100: level speed 2
  StartPlay();
  runState_->isRunning = true;
  config_.scaledGameSpeed = 1.5f;  // after Start, which puts the factors back to 1
  engine::SceneObject* straight = MakePiece(ComponentType::None, {0.f, 0.f, 50.f});
  engine::SceneObject* turned = MakePiece(ComponentType::SnapTarget, {0.f, 0.f, 50.f});
  turned->GetTransform().SetEulerAngles({0.f, 90.f, 0.f});  // its forward is world +x
  Step();                                                   // converted and scrolled once
  // The baselines are taken after the conversion frame, which already scrolls the pieces, so the
  // ten frames below account for 10 units.
  const float lengthBefore = PlayerComponent().journeyLength;
  const glm::vec3 straightBefore = straight->GetTransform().Position();
  const glm::vec3 turnedBefore = turned->GetTransform().Position();
  const glm::vec3 forward = turned->GetTransform().Forward();
  // Makes sure the turned piece really faces along x before its travel is compared on that axis;
  // the sign is taken from forward.x.
  ASSERT_NEAR(std::abs(forward.x), 1.f, 1e-4f);

  Step(10);
  // 20 × 1 × 1.5 × 2 = 60 units per second, 1 unit per frame of 1/60 s.
  EXPECT_FLOAT_EQ(scroll_->speedByLevel, 60.f);
  EXPECT_NEAR(scroll_->journey, 1.f, 1e-4f);
  EXPECT_NEAR(PlayerComponent().journeyLength - lengthBefore, 10.f, 1e-3f);
  EXPECT_FLOAT_EQ(PlayerComponent().speedPerSecond, 60.f);
  EXPECT_FLOAT_EQ(runState_->journey, PlayerComponent().journeyLength);
  EXPECT_FLOAT_EQ(runState_->pathPerSec, 60.f);
  EXPECT_NEAR(straight->GetTransform().Position().z, straightBefore.z - 10.f, 1e-3f);
  const glm::vec3 moved = turned->GetTransform().Position();
  EXPECT_NEAR(moved.x, turnedBefore.x - 10.f * forward.x, 1e-3f);
  EXPECT_NEAR(moved.z, turnedBefore.z, 1e-3f);

  // A speed change shows in the very next frame's journey.
  config_.scaledGameSpeed = 0.5f;
  Step();
  EXPECT_NEAR(scroll_->journey, 20.f * 0.5f * 2.f / 60.f, 1e-5f);
}

TEST_F(LevelScrollSystemTest, LevelSpeedCountsWholeHundredsOfTheMultiplier) {
  // The division by 100 drops the remainder: 99 / 100 gives 0, so the level speed is 1 + 0 = 1,
  // where 100 would give 2. With all other factors at 1 the speed is the base of 20.
  config_.locations[1].gameSpeedMultiplier = 99;
  manager_->SetLocation(&config_.locations[1]);
  StartPlay();
  runState_->isRunning = true;
  Step();
  EXPECT_FLOAT_EQ(scroll_->speedByLevel, 20.f);
}

TEST_F(LevelScrollSystemTest, ScrollsInRunningPlayCompletionAndTheMissingClueFailure) {
  RunLevel();
  engine::SceneObject* piece = MakePiece(ComponentType::Scenery, {0.f, 0.f, 100.f});
  Step();
  struct Case {
    const char* name;
    GameState state;
    bool running;
    lightfoot::Trigger::Type death;
    bool scrolls;
  };
  // In LevelFailed the death type decides: None stands for the missing clue and lets the corridor
  // go on, a hazard halts it. isRunning is true in the pause, start and death cases, so it is the
  // state or the death type that stops the piece there.
  const Case cases[] = {
      {"play", GameState::Play, true, lightfoot::Trigger::Type::None, true},
      {"play, not running yet", GameState::Play, false, lightfoot::Trigger::Type::None, false},
      {"pause", GameState::Pause, true, lightfoot::Trigger::Type::None, false},
      {"start", GameState::Start, true, lightfoot::Trigger::Type::None, false},
      {"level complete", GameState::LevelComplete, true, lightfoot::Trigger::Type::None, true},
      {"missing clue", GameState::LevelFailed, true, lightfoot::Trigger::Type::None, true},
      {"laser death", GameState::LevelFailed, true, lightfoot::Trigger::Type::Laser, false},
      {"poison death", GameState::LevelFailed, true, lightfoot::Trigger::Type::Poison, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The flags and the clock are set after SetState, so the case's own values hold during the
    // Step whatever the state change did to them.
    manager_->SetState(c.state);
    runState_->isRunning = c.running;
    runState_->deathType = c.death;
    engine::Time::SetTimeScale(1.f);
    const float before = piece->GetTransform().Position().z;
    Step();
    const float after = piece->GetTransform().Position().z;
    if (c.scrolls) {
      EXPECT_LT(after, before);
    } else {
      EXPECT_EQ(after, before);
    }
  }
}

TEST_F(LevelScrollSystemTest, LanesJumpTheWholeCorridorOnceALaneLengthBehind) {
  RunLevel();
  config_.SetBaseGameSpeed(0.f);  // nothing moves, so the positions are exact
  // The limit itself counts as behind: -63.86 + 383.16 = 319.30, while -63.85 stays. The x and y
  // values show that a jump changes z only.
  engine::SceneObject* onTheLine = MakePiece(ComponentType::Lane, {3.f, 1.f, -LaneStep});
  engine::SceneObject* justBefore = MakePiece(ComponentType::Lane, {0.f, 0.f, -63.85f});
  engine::SceneObject* inactive = MakePiece(ComponentType::Lane, {0.f, 0.f, -60.f});
  engine::SceneObject* scenery = MakePiece(ComponentType::Scenery, {0.f, 0.f, -70.f});
  Step();  // converted, and the lane on the line jumps in the same frame
  // A lane that was converted and then deactivated is still wrapped.
  inactive->SetActive(false);
  // Moved past the limit only after it was deactivated, so the jump to 313.16 must happen while
  // the lane is inactive.
  inactive->GetTransform().SetPosition({0.f, 0.f, -70.f});
  Step();

  const glm::vec3 jumped = onTheLine->GetTransform().Position();
  EXPECT_NEAR(jumped.z, 319.30f, 1e-3f);
  EXPECT_EQ(jumped.x, 3.f);
  EXPECT_EQ(jumped.y, 1.f);
  EXPECT_EQ(justBefore->GetTransform().Position().z, -63.85f);
  EXPECT_NEAR(inactive->GetTransform().Position().z, -70.f + 6.f * LaneStep, 1e-3f);
  EXPECT_EQ(scenery->GetTransform().Position().z, -70.f);
}

TEST_F(LevelScrollSystemTest, InactivePiecesAreNotMoved) {
  RunLevel();
  engine::SceneObject* piece = MakePiece(ComponentType::None, {0.f, 0.f, 10.f});
  Step();  // converted and scrolled once
  // The piece has its entity by now, so it is the inactive object, not a missing entity, that
  // keeps it still.
  piece->SetActive(false);
  const float before = piece->GetTransform().Position().z;
  Step(5);
  EXPECT_EQ(piece->GetTransform().Position().z, before);
}

TEST_F(LevelScrollSystemTest, DebrisGoesThirtyUnitsBehindAndLostObjectsLoseEntities) {
  manager_->SetLocation(&config_.locations[1]);
  StartPlay();
  runState_->isRunning = true;  // 40 units per second: 2/3 of a unit per frame
  // One frame takes the fragments from -29.5 to about -30.17, past the limit of -30. The particles
  // get there after about 15 frames, and the scenery at -200 shows that the limit does not apply
  // to it.
  engine::SceneObject* frags = MakePiece(ComponentType::Frags, {0.f, 0.f, -29.5f});
  engine::SceneObject* particles = MakePiece(ComponentType::Particles, {0.f, 0.f, -20.f});
  engine::SceneObject* scenery = MakePiece(ComponentType::Scenery, {0.f, 0.f, -200.f});
  // An entity whose object goes away without telling the world.
  engine::SceneObject* bare = Scene().CreateObject("Bare");
  const ecs::Entity bareEntity = world_->NewEntity();
  world_->Add<LevelScroll>(bareEntity, LevelScroll{&bare->GetTransform(), ComponentType::None});
  // A handle turns false once its object is destroyed, which a raw pointer cannot tell.
  engine::Handle<engine::SceneObject> fragsHandle = frags;
  engine::Handle<engine::SceneObject> particlesHandle = particles;
  Scene().Destroy(bare);

  Step();  // converted and scrolled: the fragments fall behind -30 and go with their entity
  EXPECT_FALSE(fragsHandle);
  EXPECT_TRUE(particlesHandle);
  EXPECT_TRUE(world_->IsAlive(bareEntity));  // its object went at the end of that frame

  Step();
  EXPECT_FALSE(world_->IsAlive(bareEntity));
  // Six lanes, the particles and the scenery.
  EXPECT_EQ(world_->GetFilter<LevelScroll>().Count(), 8);

  Step(20);
  EXPECT_FALSE(particlesHandle);
  EXPECT_TRUE(engine::Handle<engine::SceneObject>(scenery));
}

TEST_F(LevelScrollSystemTest, ALocationChangeReplacesAllLanesAndNothingElse) {
  // Play is not started, so nothing scrolls and the lanes stand at the template position plus
  // their offset.
  manager_->SetLocation(&config_.locations[0]);
  Step(2);
  std::vector<engine::Transform*> first = Lanes();
  ASSERT_EQ(first.size(), 6u);
  for (size_t m = 0; m < first.size(); ++m) {
    const glm::vec3 position = first[m]->Position();
    EXPECT_EQ(position.x, 1.f);
    EXPECT_NEAR(position.z, -20.f + LaneStep * static_cast<float>(m), 1e-3f);
    EXPECT_EQ(first[m]->Parent(), &manager_->GetTransform());
  }
  std::vector<engine::Handle<engine::Transform>> oldLanes(first.begin(), first.end());
  // An inactive lane has to go with the rest; a search that skipped inactive objects would leave
  // it behind.
  first[2]->GetObject().SetActive(false);
  engine::SceneObject* scenery = MakePiece(ComponentType::Scenery, {0.f, 0.f, 30.f});
  engine::SceneObject* frags = MakePiece(ComponentType::Frags, {0.f, 0.f, 30.f});
  Step(2);

  manager_->SetLocation(&config_.locations[1]);
  Step(2);
  for (const auto& lane : oldLanes) EXPECT_FALSE(lane);
  std::vector<engine::Transform*> second = Lanes();
  ASSERT_EQ(second.size(), 6u);
  for (size_t m = 0; m < second.size(); ++m) {
    const glm::vec3 position = second[m]->Position();
    EXPECT_EQ(position.y, -1.f);
    EXPECT_NEAR(position.z, -10.f + LaneStep * static_cast<float>(m), 1e-3f);
  }
  EXPECT_TRUE(engine::Handle<engine::SceneObject>(scenery));
  EXPECT_TRUE(engine::Handle<engine::SceneObject>(frags));
  EXPECT_EQ(world_->GetFilter<LevelScroll>().Count(), 8);
}

// The game starts in one location and is sent to another before the first corridor's copies
// were converted (a level picked at start): only the second corridor may remain.
TEST_F(LevelScrollSystemTest, ASecondLocationChangeInTheSameFrameLeavesOneCorridor) {
  manager_->SetLocation(&config_.locations[0]);
  manager_->SetLocation(&config_.locations[1]);
  Step(2);
  std::vector<engine::Transform*> lanes = Lanes();
  ASSERT_EQ(lanes.size(), 6u);
  for (engine::Transform* lane : lanes) EXPECT_EQ(lane->Position().y, -1.f);
  // Lanes() sees converted copies only. Counting the manager's children by name also finds copies
  // of the first corridor that were left without an entity.
  size_t copies = 0;
  for (engine::Transform* child : manager_->GetTransform().Children())
    copies += child->GetObject().name.rfind("Lane", 0) == 0 ? 1 : 0;
  EXPECT_EQ(copies, 6u);
}

TEST_F(LevelScrollSystemTest, StartResetsTheDistanceRun) {
  RunLevel();
  Step(30);
  ASSERT_GT(PlayerComponent().journeyLength, 0.f);
  manager_->SetState(GameState::Start);
  // Read without a Step in between: entering Start does the reset itself.
  EXPECT_EQ(PlayerComponent().journeyLength, 0.f);
  EXPECT_FLOAT_EQ(scroll_->speedByLevel, 20.f);
}

}  // namespace
}  // namespace systemstest
