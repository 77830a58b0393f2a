/*
 * Drives triggers, moving lasers, security cameras and flamers through engine frames in a headless
 * scene and checks the fields, transforms, events and log lines they leave behind. A contact runs
 * from the player volume through a physics step to a trigger, which sets its enter flag and then
 * calls its listeners, so a test places the player first and steps frames after. Laser movement
 * also needs a game manager in Play. Physics advances in steps of 0.02 s, separate from frames, so
 * tests that count steps set the accumulator or the frame time themselves.
 */
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "engine/animation/ParticleEffect.h"

#include "objects/Flamer.h"
#include "objects/MovableLaser.h"
#include "objects/ObjectsFixture.h"
#include "objects/SecurityCamera.h"
#include "objects/Trigger.h"

namespace {

using lightfoot::GameState;
using lightfoot::MovableLaser;
using lightfoot::Trigger;

class HazardsTest : public testsupport::ObjectsFixture {};

// The player enters, leaves and enters again; the second entry must add to neither the trigger's
// own event nor the class-level one. The object is named LaserGrid but has type Flamer, so the
// reported key has to come from the type.
TEST_F(HazardsTest, TriggerReportsItsFirstPlayerContactOnly) {
  ASSERT_TRUE(StartServices());
  MakePlayer();
  engine::SceneObject& laser = MakeVolume("LaserGrid", {0, 0, 5});
  auto* trigger = laser.AddComponent<Trigger>();
  trigger->type = Trigger::Type::Flamer;
  int wired = 0;
  trigger->onEnter.Add([&] { ++wired; });
  std::vector<Trigger*> hits;
  lightfoot::GameManager::OnHitTrigger.Add([&](Trigger& hit) {
    EXPECT_TRUE(hit.enter);  // set before the listeners run
    hits.push_back(&hit);
  });

  PlacePlayer({0, 0, 5});
  Step(3);
  PlacePlayer({0, 0, -100});
  Step(3);
  PlacePlayer({0, 0, 5});
  Step(3);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0], trigger);
  EXPECT_EQ(wired, 1);
  EXPECT_EQ(lightfoot::FirebaseManager::GetCustomKey("current_trigger"), "Flamer");
}

TEST_F(HazardsTest, TriggerIgnoresContactsOfObjectsNotTaggedPlayer) {
  engine::SceneObject& sensorObject = MakeVolume("Sensor", {0, 0, 0});
  auto* trigger = sensorObject.AddComponent<Trigger>();
  engine::SceneObject& other = MakeVolume("Other", {0, 0, 0});
  int hits = 0;
  lightfoot::GameManager::OnHitTrigger.Add([&](Trigger&) { ++hits; });
  // The contact is handed in directly, without physics, so the missing Player tag is the one
  // reason for it to be dropped.
  trigger->OnTriggerContact(*other.GetComponent<engine::Collider>());
  EXPECT_EQ(hits, 0);
  EXPECT_FALSE(trigger->enter);
}

class MovableLaserTest : public testsupport::ObjectsFixture {
 protected:
  // The start goes into the transform, from which the laser takes its startPosition later. Each
  // call replaces the laser that Position() reads.
  MovableLaser& MakeLaser(glm::vec3 start, glm::vec3 end) {
    engine::SceneObject* object = Scene().CreateObject("Laser");
    object->GetTransform().localPosition = start;
    laser = object->AddComponent<MovableLaser>();
    laser->move = true;
    laser->endPosition = end;
    return *laser;
  }
  glm::vec3 Position() const { return laser->GetTransform().localPosition; }
  MovableLaser* laser = nullptr;
};

TEST_F(MovableLaserTest, OutwardLegClosesAShareOfTheRemainingWayPerStep) {
  MakeGameManager(GameState::Play);
  MovableLaser& moving = MakeLaser({0, 0, 0}, {10, 0, 0});
  moving.moveSpeed = 2.f;  // a fifth of the 10-unit leg per step
  Step(1);                 // starts; no physics step in the first 1/60 s
  // Drops the time left over from the first frame, so that each of the next two 0.02 s frames runs
  // exactly one physics step.
  Engine().GetTime().physicsAccumulator = 0;
  backend_.SetFrameTime(0.02f);
  Step(1);
  EXPECT_NEAR(Position().x, 2.f, 1e-4f);
  Step(1);
  // The share is taken of what is left, not of the whole leg: 8 units remain, a fifth of them is
  // 1.6, so x is 3.6.
  EXPECT_NEAR(Position().x, 2.f + 8.f * 0.2f, 1e-4f);
  StepSeconds(3.f);
  EXPECT_TRUE(moving.reachedTargetPosition);
  EXPECT_NEAR(Position().x, 10.f, MovableLaser::ArriveDistance);
  EXPECT_TRUE(log_.Contains("Laser OnEndMove"));
  // Without loop it stays at the end.
  StepSeconds(1.f);
  EXPECT_NEAR(Position().x, 10.f, MovableLaser::ArriveDistance);
  EXPECT_EQ(log_.Count("Laser OnEndMove"), 1);
}

TEST_F(MovableLaserTest, LateInALegTheShareDropsByAFifth) {
  lightfoot::GameManager& game = MakeGameManager(GameState::Play);
  MovableLaser& moving = MakeLaser({0, 0, 0}, {100, 0, 0});
  moving.moveSpeed = 10.f;  // a tenth of the leg per step
  backend_.SetFrameTime(0.02f);
  Step(1);
  Engine().GetTime().physicsAccumulator = 0;
  Step(1);
  Step(1);
  ASSERT_NEAR(Position().x, 19.f, 1e-3f);
  // A long pause mid-leg: the leg's clock runs on, so (now - start) x share passes 0.9.
  game.SetState(GameState::Pause);
  StepSeconds(10.f);
  EXPECT_NEAR(Position().x, 19.f, 1e-3f);
  game.SetState(GameState::Play);
  Step(1);
  // About 10 s times a share of 0.1 is 1, above 0.9, so distCovered is 8 instead of 10 and the
  // share 0.08: 81 units remain, 6.48 are added and x becomes 25.48.
  EXPECT_NEAR(moving.distCovered, 8.f, 1e-5f);
  EXPECT_NEAR(Position().x, 19.f + 81.f * 0.08f, 1e-3f);
}

// The first case has a share of 5 / 3, which must stop at the target and not overshoot it. The
// second has a leg of length 0, where dividing by the length gives no finite result.
TEST_F(MovableLaserTest, FastLaserAndZeroLengthLegArriveOnTheFirstStep) {
  MakeGameManager(GameState::Play);
  struct Case {
    glm::vec3 start;
    float speed;
  } cases[] = {{{0, 0, 0}, 5.f}, {{3, 0, 0}, 1.f}};  // speed >= length; already on the target
  for (const Case& c : cases) {
    MovableLaser& moving = MakeLaser(c.start, {3, 0, 0});
    moving.moveSpeed = c.speed;
    Step(1);
    // Just short of one physics step, so the next frame of 1/60 s passes 0.02 s and runs one.
    Engine().GetTime().physicsAccumulator = 0.0199;
    Step(1);
    EXPECT_TRUE(moving.reachedTargetPosition) << c.speed;
    EXPECT_EQ(Position(), glm::vec3(3, 0, 0));
    EXPECT_FALSE(std::isnan(moving.fractionOfJourney));
    Scene().DestroyImmediate(&moving.GetObject());
  }
}

TEST_F(MovableLaserTest, LoopingLaserGoesBackAndForth) {
  MakeGameManager(GameState::Play);
  MovableLaser& moving = MakeLaser({0, 0, 0}, {1, 0, 0});
  moving.loop = true;
  moving.moveSpeed = 0.5f;
  bool cameBack = false;
  int arrivals = 0;
  bool wasOut = false;
  for (int frame = 0; frame < 600; ++frame) {
    Step(1);
    // Counts changes from false to true, so a second arrival needs the flag to have cleared in
    // between.
    if (moving.reachedTargetPosition && !wasOut) ++arrivals;
    if (!moving.reachedTargetPosition && wasOut) cameBack = true;
    wasOut = moving.reachedTargetPosition;
  }
  EXPECT_TRUE(cameBack);
  EXPECT_GE(arrivals, 2);
}

TEST_F(MovableLaserTest, PausedGameStopsMovementButNotTurningOrScaling) {
  lightfoot::GameManager& game = MakeGameManager(GameState::Pause);
  MovableLaser& moving = MakeLaser({0, 0, 0}, {5, 0, 0});
  moving.loop = true;
  moving.rotate = true;
  moving.endRotation = engine::QuatFromEuler({0, 90, 0});
  moving.scale = true;
  moving.endScale = {2, 2, 2};
  StepSeconds(0.5f);
  EXPECT_EQ(Position(), glm::vec3(0.f));
  EXPECT_GT(moving.GetTransform().localScale.x, 1.2f);
  EXPECT_GT(engine::EulerFromQuat(moving.GetTransform().localRotation).y, 1.f);
  game.SetState(GameState::Play);
  StepSeconds(0.1f);
  EXPECT_GT(Position().x, 0.f);
}

TEST_F(MovableLaserTest, RotationConvergesWithinAQuarterDegreeAndLoops) {
  MakeGameManager(GameState::Play);
  MovableLaser& turning = MakeLaser({0, 0, 0}, {0, 0, 0});
  turning.move = false;
  turning.rotate = true;
  turning.endRotation = engine::QuatFromEuler({0, 0, 120});
  for (float speed : {0.2f, 1.f, 5.f}) {
    turning.GetTransform().localRotation = glm::quat(1, 0, 0, 0);
    turning.rotationSpeed = speed;
    // Each speed starts from the identity rotation with the flag cleared; otherwise the pose
    // reached at the previous speed would already pass.
    turning.reachedTargetRotation = false;
    turning.loop = false;
    StepSeconds(1.f / speed + 0.2f);
    EXPECT_TRUE(turning.reachedTargetRotation) << speed;
    // A quaternion and its negative are the same rotation, hence the absolute value. The clamp to
    // 1 below keeps a rounding excess from turning acos into NaN.
    float dot = std::abs(glm::dot(turning.GetTransform().localRotation, turning.endRotation));
    EXPECT_LE(glm::degrees(2.f * std::acos(std::min(1.f, dot))), MovableLaser::ArriveAngle);
  }
  // Looping: it turns back to the start and out again, for as long as it lives.
  turning.loop = true;
  turning.rotationSpeed = 2.f;
  int flips = 0;
  bool reached = turning.reachedTargetRotation;
  for (int frame = 0; frame < 180; ++frame) {
    Step(1);
    if (turning.reachedTargetRotation != reached) ++flips;
    reached = turning.reachedTargetRotation;
  }
  EXPECT_GE(flips, 3);
}

// With snapToRange the first factor scales the speeds and the second the delays: a scaleDelay of 3
// gives a scaleDelayTime of 4.5. Without it the speeds and delays keep their values and
// scaleDelayTime stays 0.
TEST_F(MovableLaserTest, MultiplierOnlyWithSnapToRange) {
  for (bool snap : {false, true}) {
    MovableLaser& moving = MakeLaser({0, 0, 0}, {1, 0, 0});
    moving.snapToRange = snap;
    moving.moveDelay = 1.f;
    moving.rotationDelay = 2.f;
    moving.scaleDelay = 3.f;
    moving.SetMultiplier(2.f, 1.5f);
    EXPECT_EQ(moving.moveSpeed, snap ? 2.f : 1.f);
    EXPECT_EQ(moving.rotationSpeed, snap ? 2.f : 1.f);
    EXPECT_EQ(moving.moveDelay, snap ? 1.5f : 1.f);
    EXPECT_EQ(moving.scaleDelayTime, snap ? 4.5f : 0.f);
    Scene().DestroyImmediate(&moving.GetObject());
  }
}

// The laser is made at x = 1 but hidden before its first frame and moved to 2, so a startPosition
// of 2 shows that the pose is read on activation, not on creation.
TEST_F(MovableLaserTest, StartPoseIsTakenWhenFirstShownAndDelaysHoldTheMotion) {
  MakeGameManager(GameState::Play);
  MovableLaser& moving = MakeLaser({1, 0, 0}, {4, 0, 0});
  moving.GetObject().SetActive(false);
  moving.moveDelay = 0.5f;
  moving.moveSpeed = 10.f;
  moving.GetTransform().localPosition = {2, 0, 0};
  Step(5);
  moving.GetObject().SetActive(true);
  StepSeconds(0.4f);
  EXPECT_EQ(moving.startPosition, glm::vec3(2, 0, 0));
  EXPECT_EQ(Position(), glm::vec3(2, 0, 0));  // still waiting
  // 0.6 s is past the 0.5 s delay, and a speed of 10 over 2 units is a share of 5, so the first
  // moving step lands on the end.
  StepSeconds(0.2f);
  EXPECT_EQ(Position(), glm::vec3(4, 0, 0));
}

TEST_F(HazardsTest, SecurityCameraBuildsItsViewAreaOnFirstActivation) {
  MakePlayer();
  engine::SceneObject* camera = Scene().CreateObject("Camera");
  camera->SetActive(false);
  camera->GetTransform().localPosition = {0, 0, 10};
  auto* view = camera->AddComponent<lightfoot::SecurityCamera>();
  // The order matters: the corners run around the square, and the indices 0 1 3 and 1 2 3 split it
  // along the diagonal from corner 1 to corner 3.
  glm::vec2 corners[] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
  for (glm::vec2 corner : corners) {
    engine::SceneObject* node = Scene().CreateObject("Node", &camera->GetTransform());
    node->GetTransform().localPosition = {corner.x, corner.y, 3.f};  // z is dropped
    view->nodes.emplace_back(&node->GetTransform());
  }
  auto* trigger = camera->AddComponent<Trigger>();
  trigger->type = Trigger::Type::Camera;
  Step(2);
  EXPECT_FALSE(view->IsBuilt());
  camera->SetActive(true);
  Step(2);
  ASSERT_TRUE(view->IsBuilt());
  EXPECT_EQ(view->ViewMesh().indices, (std::vector<std::uint32_t>{0, 1, 3, 1, 2, 3}));
  EXPECT_EQ(view->ViewMesh().positions[2], glm::vec3(1, 1, 0));
  EXPECT_EQ(view->BoundsMin(), glm::vec3(-1, -1, 0));
  // Clockwise corners seen from -z: the area faces +z or -z by the fixed winding.
  EXPECT_NEAR(std::abs(view->ViewMesh().normals[0].z), 1.f, 1e-5f);
  ASSERT_NE(camera->GetComponent<engine::Collider>(), nullptr);
  // The area turns with the camera: swept aside, it no longer covers its old place.
  camera->GetTransform().SetLocalEulerAngles({0, 90, 0});
  // Turned by 90 degrees, the area lies in the plane x = 0, which the player's sphere of radius
  // 0.25 at x = 0.5 does not reach. Turned back, it lies in the plane z = 10 and holds the same
  // point.
  PlacePlayer({0.5f, 0.5f, 10});
  Step(2);
  EXPECT_FALSE(trigger->enter);
  camera->GetTransform().SetLocalEulerAngles({0, 0, 0});
  Step(2);
  EXPECT_TRUE(trigger->enter);
  // Rebuilding never happens: the component keeps its one area.
  camera->SetActive(false);
  camera->SetActive(true);
  Step(2);
  EXPECT_EQ(camera->GetComponents<engine::Collider>().size(), 1u);
}

TEST_F(HazardsTest, SecurityCameraWithoutFourNodesIsAContentError) {
  engine::SceneObject* camera = Scene().CreateObject("Cam7");
  auto* view = camera->AddComponent<lightfoot::SecurityCamera>();
  view->nodes.emplace_back(&camera->GetTransform());
  Step(2);
  EXPECT_FALSE(view->IsBuilt());
  EXPECT_TRUE(log_.Contains("Security camera Cam7 needs four nodes, has 1!"));
}

TEST_F(HazardsTest, FlamerSwitchedOffClearsItsFlameAndKillsItsVolumes) {
  MakePlayer({0, 0, 0});
  engine::SceneObject* flamerObject = Scene().CreateObject("Flamer");
  auto* flamer = flamerObject->AddComponent<lightfoot::Flamer>();
  auto* fire = flamerObject->AddComponent<engine::ParticleEffect>();
  fire->loop = true;
  fire->rate = 100;
  flamer->fire = fire;
  engine::SceneObject& jet = MakeVolume("Jet", {0, 0, 3});
  auto* trigger = jet.AddComponent<Trigger>();
  trigger->type = Trigger::Type::Flamer;
  flamer->triggers.emplace_back(jet.GetComponent<engine::Collider>());
  flamer->Enable(true);
  StepSeconds(0.2f);
  EXPECT_GT(fire->ParticleCount(), 0u);
  flamer->Enable(false);
  // Checked without a frame in between: the particles must be gone when Enable returns, not fade
  // out later.
  EXPECT_EQ(fire->ParticleCount(), 0u);
  EXPECT_FALSE(fire->IsPlaying());
  PlacePlayer({0, 0, 3});  // walks through the dead volume
  Step(3);
  EXPECT_FALSE(trigger->enter);
  flamer->Enable(true);
  // The player already stands in the volume when it comes back, and that must still count as a
  // contact.
  Step(2);
  EXPECT_TRUE(trigger->enter);
}

}  // namespace
