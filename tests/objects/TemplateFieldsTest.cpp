/*
 * Takes one obstacle through the stages a level object passes before play: component registry,
 * template loader, template store, scene copy and controller. Each stage uses the result of the
 * one before, so the checks on loading and on pointers are ASSERTs, which end the test before a
 * later line can use a null pointer. The last part plays the copy with the player standing in the
 * flame and counts the trigger events.
 */
#include <gtest/gtest.h>

#include "engine/ComponentRegistry.h"
#include "engine/TemplateLoader.h"
#include "engine/animation/ParticleEffect.h"

#include "objects/Flamer.h"
#include "objects/MovableLaser.h"
#include "objects/ObjectsFixture.h"
#include "objects/ObstacleController.h"
#include "objects/Trigger.h"

namespace {

using namespace lightfoot;

class TemplateFieldsTest : public testsupport::ObjectsFixture {};

// An obstacle template written as a file, read through the field tables of the level objects,
// copied into the scene and played: the copy's handles point inside the copy.
TEST_F(TemplateFieldsTest, ObstacleTemplateFromAFileWorksAfterCopying) {
  engine::ComponentRegistry registry;
  engine::RegisterEngineComponents(registry);
  // The types the game's lists may not hold yet register here with their own field tables.
  auto add = [&]<class T>(const char* name, T*) {
    // Names the registry already holds are left alone, so the test keeps working when the engine's
    // own list grows.
    if (!registry.Find(name)) registry.Register<T>(name);
  };
  // The null pointers are there for type deduction; add does not read them.
  add("ParticleEffect", static_cast<engine::ParticleEffect*>(nullptr));
  add("Trigger", static_cast<Trigger*>(nullptr));
  add("Flamer", static_cast<Flamer*>(nullptr));
  add("MovableLaser", static_cast<MovableLaser*>(nullptr));
  add("ObstacleController", static_cast<ObstacleController*>(nullptr));
  const engine::Json file = engine::Json::parse(R"({
    "components": [{"type": "ObstacleController", "fields": {
      "changeFlamersStateDelay": 0.1, "changeFlamerStateDelay": 0.1,
      "laserSteps": [{"lasers": ["Grid/A"]}, {"lasers": ["Grid/B"]}]}}],
    "children": [
      {"name": "Flame", "components": [
        {"type": "ParticleEffect"},
        {"type": "Flamer", "fields": {"mode": 0, "fire": "Flame", "triggers": ["Flame/Jet"]}}],
       "children": [{"name": "Jet", "components": [
         {"type": "Collider", "enabled": false, "fields": {"size": [1, 1, 1]}},
         {"type": "Trigger", "fields": {"type": 1}}]}]},
      {"name": "Mover", "components": [{"type": "MovableLaser", "fields": {
        "endPosition": [0, 2, 0], "move": true, "moveSpeed": 0.5, "snapToRange": true}}]},
      {"name": "Grid", "children": [{"name": "A"}, {"name": "B"}]}
    ]})");
  engine::TemplateLoader loader(registry);
  engine::ReadContext context("Obstacles/Test/Flames.json");
  ASSERT_TRUE(loader.LoadTemplate("Obstacles/Test/Flames", file, Engine().Templates(), context))
      << (context.Errors().empty() ? "" : context.Errors()[0]);
  engine::SceneObject* prefab = Engine().Templates().Get("Obstacles/Test/Flames");
  ASSERT_NE(prefab, nullptr);

  MakePlayer({0, 0, 0});
  engine::SceneObject* copy = Scene().Instantiate(*prefab);
  auto* controller = copy->GetComponent<ObstacleController>();
  ASSERT_NE(controller, nullptr);
  // Two parents up from Grid/B is the obstacle's root. A handle still pointing into the prefab
  // would end at the prefab's transform instead.
  EXPECT_EQ(controller->laserSteps[1].lasers[0]->GetTransform().Parent()->GetTransform().Parent(),
            &copy->GetTransform());
  // The factor 2 turns the file's moveSpeed of 0.5 into the 1 checked below.
  controller->SetDestructibleMotionMultiplier(2.f, 1.f);
  controller->Init({});
  // The file names neither flamers nor movableLasers, so the controller has gathered both from its
  // own children.
  ASSERT_EQ(controller->flamers.size(), 1u);
  Flamer* flamer = controller->flamers[0].Get();
  EXPECT_EQ(&flamer->GetObject(), &copy->GetTransform().Find("Flame")->GetObject());
  EXPECT_EQ(controller->movableLasers[0]->moveSpeed, 1.f);

  int hits = 0;
  GameManager::OnHitTrigger.Add([&](Trigger& trigger) {
    EXPECT_EQ(trigger.type, Trigger::Type::Flamer);
    ++hits;
  });
  controller->Show(true);
  Step(3);
  EXPECT_EQ(hits, 0);  // the flame is out: its volume is dead
  controller->EnableFlamers();
  // The player has stood in the jet's box all along, so the hit comes from the volume being
  // switched on. Half a second leaves room for the delays of 0.1 s set in the file.
  StepSeconds(0.5f);
  EXPECT_TRUE(flamer->fire->IsPlaying());
  EXPECT_EQ(hits, 1);
}

}  // namespace
