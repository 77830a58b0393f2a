/*
 * Reads level-object templates from JSON text through the components' field tables, copies them
 * into a headless scene and steps the game to see the copies work. The path is a registry of
 * types, a TemplateLoader that stores the finished prefab in the engine's templates under a name,
 * then Scene().Instantiate on that prefab. A ReadContext travels along and collects the errors of
 * a file that is refused. The registries here serve the loader; the fixture fills another one,
 * which the remapping of handles in copies relies on.
 */
#include <gtest/gtest.h>

#include "engine/ComponentRegistry.h"
#include "engine/TemplateLoader.h"
#include "engine/animation/ParticleEffect.h"
#include "engine/render/MeshRenderer.h"

#include "objects/Flamer.h"
#include "objects/GameComponents.h"
#include "objects/MovableLaser.h"
#include "objects/ObjectsFixture.h"
#include "objects/ObstacleController.h"
#include "objects/SecurityCamera.h"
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
    // A type that is already listed keeps its first registration, so the calls below need no
    // change once the engine's list holds it.
    if (!registry.Find(name)) registry.Register<T>(name);
  };
  // The null pointers only carry a type for the lambda to deduce T from; they are never
  // dereferenced.
  add("ParticleEffect", static_cast<engine::ParticleEffect*>(nullptr));
  add("Trigger", static_cast<Trigger*>(nullptr));
  add("Flamer", static_cast<Flamer*>(nullptr));
  add("MovableLaser", static_cast<MovableLaser*>(nullptr));
  add("ObstacleController", static_cast<ObstacleController*>(nullptr));
  // Handles are written as paths from the template's root, so the Flamer names its own object
  // "Flame" and its trigger "Flame/Jet". The Jet's collider starts disabled, and its trigger type
  // 1 is what the hit handler below expects to see as Flamer.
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
  // The prefab is found under the name passed to LoadTemplate, not under the file name given to
  // the context.
  engine::SceneObject* prefab = Engine().Templates().Get("Obstacles/Test/Flames");
  ASSERT_NE(prefab, nullptr);

  // Nothing in the template sets a position, so a player at the origin stands in the Jet's volume
  // from the first step.
  MakePlayer({0, 0, 0});
  engine::SceneObject* copy = Scene().Instantiate(*prefab);
  auto* controller = copy->GetComponent<ObstacleController>();
  ASSERT_NE(controller, nullptr);
  // This is Grid/B, two levels below the root. A handle still pointing into the prefab would climb
  // to the prefab's root instead of the copy's.
  EXPECT_EQ(controller->laserSteps[1].lasers[0]->GetTransform().Parent()->GetTransform().Parent(),
            &copy->GetTransform());
  // With factors 2 and 1, the mover's 0.5 from the file has to read 1 after Init.
  controller->SetDestructibleMotionMultiplier(2.f, 1.f);
  controller->Init({});
  // The file gives the controller no list of flamers or movable lasers, so both must have been
  // gathered from the copy itself by now.
  ASSERT_EQ(controller->flamers.size(), 1u);
  Flamer* flamer = controller->flamers[0].Get();
  EXPECT_EQ(&flamer->GetObject(), &copy->GetTransform().Find("Flame")->GetObject());
  EXPECT_EQ(controller->movableLasers[0]->moveSpeed, 1.f);

  int hits = 0;
  // The event is static while hits is a local taken by reference, so this handler must not be
  // called once the test has ended.
  GameManager::OnHitTrigger.Add([&](Trigger& trigger) {
    EXPECT_EQ(trigger.type, Trigger::Type::Flamer);
    ++hits;
  });
  controller->Show(true);
  Step(3);
  EXPECT_EQ(hits, 0);  // the flame is out: its volume is dead
  controller->EnableFlamers();
  // Half a second outlasts the file's two delays of 0.1 even one after the other. The player stays
  // in the volume all that time, and one stay has to count as a single hit, not one per step.
  StepSeconds(0.5f);
  EXPECT_TRUE(flamer->fire->IsPlaying());
  EXPECT_EQ(hits, 1);
}

}  // namespace

// A security camera template as a file: its view area's material comes from the file, what is
// drawn is the very area the volume is made of, and the trigger's wired actions run on contact.
class CameraTemplateTest : public testsupport::ObjectsFixture {
 protected:
  CameraTemplateTest() {
    engine::RegisterEngineComponents(registry);
    RegisterGameComponents(registry);
  }
  // The camera file with `onEnter` as its trigger's wired actions.
  engine::Json CameraFile(const std::string& onEnter) const {
    // The four nodes span a rectangle from x -1 to 1 and y 0 to 2 at z 0. The onEnter text is
    // spliced in unquoted, so it must be a JSON array itself.
    return engine::Json::parse(R"({"children": [
      {"name": "Alarm", "active": false},
      {"name": "View", "components": [
        {"type": "SecurityCamera", "fields": {
          "material": {"name": "View", "kind": "Transparent", "color": "#FF3BD459"},
          "nodes": ["View/N0", "View/N1", "View/N2", "View/N3"]}},
        {"type": "Trigger", "fields": {"type": 2, "onEnter": )" +
                               onEnter + R"(}}],
       "children": [
        {"name": "N0", "transform": {"localPosition": [-1, 0, 0]}},
        {"name": "N1", "transform": {"localPosition": [-1, 2, 0]}},
        {"name": "N2", "transform": {"localPosition": [1, 2, 0]}},
        {"name": "N3", "transform": {"localPosition": [1, 0, 0]}}]}]})");
  }
  engine::ComponentRegistry registry;
};

TEST_F(CameraTemplateTest, DrawsTheViewAreaItTouchesAndRunsTheWiredActions) {
  engine::TemplateLoader loader(registry);
  engine::ReadContext context("Obstacles/Test/Camera.json");
  ASSERT_TRUE(loader.LoadTemplate("Obstacles/Test/Camera",
                                  CameraFile(R"([{"target": "Alarm", "action": "SetActive"}])"),
                                  Engine().Templates(), context))
      << (context.Errors().empty() ? "" : context.Errors()[0]);
  // Twenty units off the view's plane, so the steps before the player is moved cannot set off the
  // trigger.
  MakePlayer({0, 0, -20});
  engine::SceneObject* copy =
      Scene().Instantiate(*Engine().Templates().Get("Obstacles/Test/Camera"));
  Step(2);
  engine::SceneObject& view = copy->GetTransform().Find("View")->GetObject();
  auto* camera = view.GetComponent<SecurityCamera>();
  auto* renderer = view.GetComponent<engine::MeshRenderer>();
  ASSERT_TRUE(camera->IsBuilt());
  // The file lists no MeshRenderer on View, so the one found here was added at run time.
  ASSERT_NE(renderer, nullptr);
  EXPECT_EQ(renderer->mesh, engine::MeshKind::Custom);
  ASSERT_NE(renderer->customMesh, nullptr);
  EXPECT_EQ(renderer->customMesh->positions, camera->ViewMesh().positions);
  EXPECT_EQ(renderer->customMesh->indices, camera->ViewMesh().indices);
  EXPECT_EQ(renderer->material.kind, engine::MaterialKind::Transparent);
  // The last two hex digits of the file's color are the alpha: 0x59 is 89, and 89 / 255 is about
  // 0.349.
  EXPECT_NEAR(renderer->material.color.a, 0x59 / 255.f, 1e-3f);

  engine::SceneObject& alarm = copy->GetTransform().Find("Alarm")->GetObject();
  EXPECT_FALSE(alarm.ActiveSelf());
  // The middle of the rectangle spanned by the nodes.
  PlacePlayer({0, 1, 0});
  Step(2);
  EXPECT_TRUE(view.GetComponent<Trigger>()->enter);
  EXPECT_TRUE(alarm.ActiveSelf()) << "the copy's own Alarm is shown by the wired action";
}

TEST_F(CameraTemplateTest, AnUnknownWiredActionIsRefusedWhenTheContentLoads) {
  engine::TemplateLoader loader(registry);
  engine::ReadContext context("Obstacles/Test/Camera.json");
  EXPECT_FALSE(loader.LoadTemplate("Obstacles/Test/Camera",
                                   CameraFile(R"([{"target": "Alarm", "action": "Explode"}])"),
                                   Engine().Templates(), context));
  ASSERT_FALSE(context.Errors().empty());
  // The message has to name the field and the index of the faulty entry, so that a content author
  // can find it in a longer list.
  EXPECT_NE(context.Errors()[0].find("onEnter[0]"), std::string::npos) << context.Errors()[0];
}
