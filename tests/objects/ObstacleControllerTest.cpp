/*
 * Builds obstacle trees by hand, takes them through Init and Show, and counts what is switched on
 * after a given number of frames. Init sorts the children into lists by tag and component and
 * hides most of them, so a test adds its children before calling it. Show then starts the build-up
 * of meshes and, after a delay, the movable lasers and laser steps. Flamers follow their own timed
 * sequence, started by EnableFlamers. The expected counts depend on the exact frame at which each
 * timer runs out.
 */
#include <gtest/gtest.h>

#include "engine/animation/ParticleEffect.h"
#include "engine/render/MeshRenderer.h"

#include "objects/Flamer.h"
#include "objects/MovableLaser.h"
#include "objects/ObjectsFixture.h"
#include "objects/ObstacleController.h"

namespace {

using lightfoot::Flamer;
using lightfoot::ObstacleController;

// Frames of 0.02 s: one physics step per frame, and game time equals real time until a test
// slows the game down.
class ObstacleControllerTest : public testsupport::ObjectsFixture {
 protected:
  ObstacleControllerTest() { backend_.SetFrameTime(0.02f); }

  // Needs MakeObstacle first, because the child hangs under the obstacle. The tag decides which of
  // the controller's lists takes the child, and the order of calls becomes the child order.
  engine::SceneObject* Child(const std::string& name, const std::string& tag = "Untagged",
                             bool mesh = false) {
    engine::SceneObject* child = Scene().CreateObject(name, &obstacle->GetTransform());
    child->tag = tag;
    if (mesh) child->AddComponent<engine::MeshRenderer>();
    return child;
  }
  // The projector is a separate root object, so it does not count among the children. It starts
  // inactive to let a test see Init switch it on.
  ObstacleController& MakeObstacle(int meshes) {
    obstacle = Scene().CreateObject("Obstacle");
    controller = obstacle->AddComponent<ObstacleController>();
    for (int i = 0; i < meshes; ++i) Child("Mesh" + std::to_string(i), "Untagged", true);
    projector = Scene().CreateObject("Projector");
    projector->SetActive(false);
    controller->projector = projector;
    return *controller;
  }
  // Meaningful after Init, which fills the renderer list; before that the count is 0.
  int EnabledMeshes() const {
    int count = 0;
    for (const auto& renderer : controller->renderers) count += renderer->IsEnabled() ? 1 : 0;
    return count;
  }

  engine::SceneObject* obstacle = nullptr;
  engine::SceneObject* projector = nullptr;
  ObstacleController* controller = nullptr;
};

TEST_F(ObstacleControllerTest, InitHidesAllButTheProjectorAndShowBuildsUpOnRealTime) {
  ObstacleController& obstacleController = MakeObstacle(4);
  engine::SceneObject* clue = Child("Letter", "Clue", true);
  engine::SceneObject* camera = Child("Cam", "CameraObject");
  lightfoot::Configuration::Obstacle record;
  record.clue = "A";
  obstacleController.Init(record);
  EXPECT_EQ(obstacleController.Obstacle().clue, "A");
  EXPECT_TRUE(projector->ActiveSelf());
  EXPECT_EQ(obstacleController.renderers.size(), 4u);  // the clue's mesh is not among them
  EXPECT_EQ(obstacleController.cameras.size(), 5u);    // every child but the camera object
  EXPECT_EQ(EnabledMeshes(), 0);
  EXPECT_FALSE(clue->ActiveSelf());
  // The clue is hidden through its object, not its renderer, so Show brings it back whole and it
  // takes no part in the build-up.
  EXPECT_TRUE(clue->GetComponent<engine::MeshRenderer>()->IsEnabled());
  EXPECT_TRUE(camera->ActiveSelf());

  Engine().GetTime().timeScale = 0.1f;  // slow motion does not slow the build-up
  obstacleController.Show(true);
  EXPECT_TRUE(clue->ActiveSelf());
  Step(1);
  EXPECT_EQ(EnabledMeshes(), 1);  // the first at once
  Step(1);
  EXPECT_EQ(EnabledMeshes(), 1);  // 20 ms later: not yet
  Step(1);
  // 40 ms of real time have passed since the first mesh; at a time scale of 0.1 that is just 4 ms
  // of game time.
  EXPECT_EQ(EnabledMeshes(), 2);
  // At two frames per mesh the third and fourth come on in frames 5 and 7, and the remaining two
  // frames let the build-up clear its flag.
  Step(6);
  EXPECT_EQ(EnabledMeshes(), 4);
  EXPECT_FALSE(obstacleController.enableRenderers);

  // Showing again restarts the build-up from the first mesh; meshes already on stay on.
  obstacleController.Show(true);
  EXPECT_EQ(obstacleController.currentRenderer, 0);
  EXPECT_TRUE(obstacleController.enableRenderers);
  EXPECT_EQ(EnabledMeshes(), 4);
}

TEST_F(ObstacleControllerTest, ObstacleWithoutMeshesEndsItsBuildUpAtOnce) {
  ObstacleController& obstacleController = MakeObstacle(0);
  obstacleController.Init({});
  obstacleController.Show(true);
  // These frames are the real check: the build-up has to end without reaching for a first mesh in
  // the empty list.
  Step(3);
  EXPECT_TRUE(obstacleController.renderers.empty());
}

TEST_F(ObstacleControllerTest, MovableLasersComeAfterTheDelayAndStepsLightInTurn) {
  MakeGameManager(lightfoot::GameState::Play);
  ObstacleController& obstacleController = MakeObstacle(1);
  // Kept out of the show/hide list, so only the delayed call brings it in.
  engine::SceneObject* laserObject = Child("Mover", "CameraObject");
  auto* laser = laserObject->AddComponent<lightfoot::MovableLaser>();
  obstacleController.movableLasersLoop = true;
  obstacleController.enableMovableLasersDelay = 0.5f;
  std::vector<engine::SceneObject*> stepLasers;
  engine::SceneObject* grid = Child("Grid");
  for (int i = 0; i < 3; ++i) {
    stepLasers.push_back(Scene().CreateObject("Step" + std::to_string(i), &grid->GetTransform()));
    obstacleController.laserSteps.push_back({{stepLasers.back()}});
  }
  obstacleController.Init({});
  EXPECT_TRUE(laser->loop);
  EXPECT_FALSE(laserObject->ActiveSelf());
  for (auto* step : stepLasers) EXPECT_FALSE(step->ActiveSelf());

  obstacleController.Show(true);
  // Still 0.02 s short of the 0.5 s delay, so neither the laser nor the step sequence may have
  // begun.
  StepSeconds(0.48f);
  EXPECT_FALSE(laserObject->ActiveSelf());
  EXPECT_FALSE(obstacleController.enableLaserSteps);
  auto lit = [&] {
    int count = 0;
    for (auto* step : stepLasers) count += step->ActiveSelf() ? 1 : 0;
    return count;
  };
  StepSeconds(0.04f);  // the delayed call: lasers appear, the first tick lights nothing
  EXPECT_TRUE(laserObject->ActiveSelf());
  EXPECT_TRUE(obstacleController.enableLaserSteps);
  EXPECT_EQ(lit(), 0);
  EXPECT_EQ(obstacleController.currentStep, 1);
  StepSeconds(0.26f);
  EXPECT_EQ(lit(), 1);
  EXPECT_TRUE(stepLasers[0]->ActiveSelf());
  StepSeconds(0.25f);
  EXPECT_EQ(lit(), 2);
  StepSeconds(0.25f);
  EXPECT_EQ(lit(), 3);
  StepSeconds(1.f);  // the sequence has stopped with every step lit
  EXPECT_EQ(lit(), 3);
  // Four ticks serve three steps: the first lights nothing and sets currentStep to 1, and each
  // later tick lights the step before the current one, so the count ends at 3 + 1.
  EXPECT_EQ(obstacleController.currentStep, 4);
}

// A list of one entry does not start the sequence: currentStep stays at 0 and the laser hidden by
// Init is not lit again.
TEST_F(ObstacleControllerTest, ASingleStepStaysHidden) {
  ObstacleController& obstacleController = MakeObstacle(1);
  engine::SceneObject* stepLaser = Scene().CreateObject("Step0", &Child("Grid")->GetTransform());
  obstacleController.laserSteps.push_back({{stepLaser}});
  obstacleController.Init({});
  EXPECT_FALSE(stepLaser->ActiveSelf());
  obstacleController.Show(true);
  StepSeconds(1.f);
  EXPECT_FALSE(stepLaser->ActiveSelf());
  EXPECT_EQ(obstacleController.currentStep, 0);
}

TEST_F(ObstacleControllerTest, ColourIsAppliedAtTheEndOfTheFrameOnlyWhenItChanges) {
  ObstacleController& obstacleController = MakeObstacle(2);
  obstacleController.Init({});
  auto* mesh = obstacleController.renderers[0].Get();
  // A grey that the controller does not hold itself: if it is still there after a frame, nothing
  // was written to the material.
  mesh->material.color = engine::Color(0.3f, 0.3f, 0.3f, 1.f);
  obstacleController.color = engine::Color(0, 0, 0, 0);  // equal to the start: no change
  Step(1);
  EXPECT_EQ(mesh->material.color, engine::Color(0.3f, 0.3f, 0.3f, 1.f));
  obstacleController.color = engine::Color(1, 0, 0, 1);
  Step(1);
  EXPECT_EQ(mesh->material.color, engine::Color(1, 0, 0, 1));
  EXPECT_EQ(obstacleController.prevColor, engine::Color(1, 0, 0, 1));
  // White takes the same role as the grey above. The new alpha differs from the old by about
  // 0.000001, so the comparison must allow a tolerance for white to survive.
  mesh->material.color = engine::Color::White();
  obstacleController.color = engine::Color(1, 0, 0, 1.000001f);  // within the tolerance
  Step(1);
  EXPECT_EQ(mesh->material.color, engine::Color::White());
}

TEST_F(ObstacleControllerTest, FlamerSequenceRunsOnceInChildOrder) {
  ObstacleController& obstacleController = MakeObstacle(0);
  obstacleController.changeFlamersStateDelay = 0.5f;
  obstacleController.changeFlamerStateDelay = 1.f;
  std::vector<Flamer*> flamers;
  for (Flamer::Mode mode : {Flamer::Mode::Apears, Flamer::Mode::Active, Flamer::Mode::Disapears}) {
    engine::SceneObject* child = Child("Flamer");
    auto* flamer = child->AddComponent<Flamer>();
    flamer->mode = mode;
    auto* fire = child->AddComponent<engine::ParticleEffect>();
    fire->loop = true;
    flamer->fire = fire;
    flamers.push_back(flamer);
  }
  flamers[2]->fire->Play();  // burning until its turn
  Child("Ignored", "Clue")->AddComponent<Flamer>();
  obstacleController.Init({});
  ASSERT_EQ(obstacleController.flamers.size(), 3u);

  obstacleController.EnableFlamers();
  StepSeconds(1.4f);  // 0.5 s delay, switching begins the next frame, then 1 s
  EXPECT_FALSE(flamers[0]->fire->IsPlaying());
  StepSeconds(0.14f);
  EXPECT_TRUE(flamers[0]->fire->IsPlaying());
  EXPECT_EQ(obstacleController.changeFlamerStateIndex, 1);
  StepSeconds(0.98f);
  EXPECT_EQ(obstacleController.changeFlamerStateIndex, 1);
  StepSeconds(0.04f);  // the Active flamer's turn: nothing; the Disapears one follows a frame on
  // Two turns fall into this short window, taking the index from 1 to 3: after the Active flamer's
  // turn no further second is waited.
  EXPECT_EQ(obstacleController.changeFlamerStateIndex, 3);
  EXPECT_FALSE(flamers[2]->fire->IsPlaying());
  Step(2);
  EXPECT_FALSE(obstacleController.enableFlamers);

  // Enabling again: the initial delay runs, then the sequence ends at once.
  flamers[0]->fire->Stop(true);
  obstacleController.EnableFlamers();
  StepSeconds(3.f);
  EXPECT_FALSE(obstacleController.enableFlamers);
  EXPECT_FALSE(flamers[0]->fire->IsPlaying());
}

// Both lasers have snapToRange set, so depth is the one difference: the laser below Holder keeps
// its speed of 1.
TEST_F(ObstacleControllerTest, MultiplierReachesTheMovableLasersOfDirectChildren) {
  ObstacleController& obstacleController = MakeObstacle(0);
  auto* direct = Child("Direct")->AddComponent<lightfoot::MovableLaser>();
  engine::SceneObject* deep = Scene().CreateObject("Deep", &Child("Holder")->GetTransform());
  auto* nested = deep->AddComponent<lightfoot::MovableLaser>();
  direct->snapToRange = nested->snapToRange = true;
  obstacleController.SetDestructibleMotionMultiplier(3.f, 2.f);
  EXPECT_EQ(direct->moveSpeed, 3.f);
  EXPECT_EQ(nested->moveSpeed, 1.f);
}

TEST_F(ObstacleControllerTest, TemplateCopyPointsInsideTheCopy) {
  engine::SceneObject* root = Engine().Templates().Create("Obstacles/Test/1", "Grid");
  auto* templateController = root->AddComponent<ObstacleController>();
  engine::SceneObject* beam = Engine().Templates().CreateChild(*root, "Beam");
  // Both steps name the same beam, so the copy has to redirect each handle, inside nested lists
  // too, and not just the first one it meets.
  templateController->laserSteps.push_back({{beam}});
  templateController->laserSteps.push_back({{beam}});
  engine::SceneObject* copy = Scene().Instantiate(*root);
  auto* copied = copy->GetComponent<ObstacleController>();
  ASSERT_NE(copied, nullptr);
  engine::SceneObject* copiedBeam = &copy->GetTransform().GetChild(0)->GetObject();
  // Without this the comparisons below could pass with handles that still point into the template.
  ASSERT_NE(copiedBeam, beam);
  EXPECT_EQ(copied->laserSteps[0].lasers[0].Get(), copiedBeam);
  EXPECT_EQ(copied->laserSteps[1].lasers[0].Get(), copiedBeam);
}

}  // namespace
