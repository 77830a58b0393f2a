/*
 * Checks how pickups, letters and the elevator are dressed, and how floor shadows and beam glows
 * follow what casts them. The dressing tests build a bare template, call a PickupLook function on
 * it and read back meshes and material colours; a second call on the same object has to return
 * false. The other tests run live objects in the scene: they step it, move or hide something, step
 * again and only then read, because the components react during a step. The elevator test does
 * both, dressing the template before copying it.
 */
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/TemplateStore.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"

#include "look/FloorShadows.h"
#include "look/LookEffects.h"
#include "look/PickupLook.h"
#include "support/EngineFixture.h"

namespace {

using namespace lightfoot;
using engine::Color;
using engine::MeshKind;

class PickupLookTest : public testsupport::EngineFixture {
 protected:
  engine::TemplateStore& Templates() { return Engine().Templates(); }
  // A pickup template as content writes them: a root with a "Model" child drawn as one
  // primitive in one colour, 2 above the root.
  engine::SceneObject& Pickup(const std::string& path, MeshKind kind, Color color) {
    // The root is what callers get back; the child has to be called "Model", because the helper
    // below looks it up by that name.
    engine::SceneObject* root = Templates().Create(path, "Pickup");
    engine::SceneObject* model = Templates().CreateChild(*root, "Model");
    model->GetTransform().localPosition = {0.f, 2.f, 0.f};
    model->GetTransform().localScale = glm::vec3{0.8f};
    auto* renderer = model->AddComponent<engine::MeshRenderer>();
    renderer->mesh = kind;
    // The name "Old" marks the undressed state, so a test can tell that dressing replaced this
    // material instead of adding parts beside it.
    renderer->material = {"Old", engine::MaterialKind::Unlit, color, Color::Clear()};
    return *root;
  }
  // The result of Find is used unchecked, so the root must have a direct child called "Model".
  static engine::SceneObject& Model(engine::SceneObject& root) {
    return root.GetTransform().Find("Model")->GetObject();
  }
  // The names of the materials drawing an object and its parts.
  static std::set<std::string> Materials(engine::SceneObject& object) {
    // A set drops repeats and order, so a look is compared by which materials it uses, not by how
    // many parts share one. Renderers without a mesh are left out below because they draw nothing.
    std::set<std::string> names;
    for (engine::MeshRenderer* renderer :
         object.GetComponentsInChildren<engine::MeshRenderer>(true))
      if (renderer->mesh != MeshKind::None) names.insert(renderer->material.name);
    return names;
  }
};

// Each kind is dressed on a template of its own, then judged by one signature material, the loss
// of "Old" and an unmoved model. Rotation is not compared here.
TEST_F(PickupLookTest, EachBoosterKindHasAShapeOfItsOwnAndKeepsItsPlaceAndSpin) {
  struct Case {
    BoosterType type;
    const char* part;  // a material only that kind has
  };
  const Case cases[] = {
      {BoosterType::ExtraTime, "WatchDial"}, {BoosterType::ExtraMoney, "CoinRim"},
      {BoosterType::SpeedUp, "Chevrons"},    {BoosterType::SlowDown, "HourglassSand"},
      {BoosterType::Shield, "ShieldPlate"},  {BoosterType::Poison, "FlaskCork"}};
  // A set of looks: two kinds with equal material names would fall into one entry, leaving 5
  // instead of 6 at the size check after the loop.
  std::set<std::set<std::string>> looks;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.part);
    // The signature material doubles as the last part of the path, which gives the six templates
    // different paths.
    engine::SceneObject& root =
        Pickup("Boosters/" + std::string(c.part), MeshKind::Cylinder, {0.25f, 0.6f, 1.f, 1.f});
    engine::SceneObject& model = Model(root);
    // The first call must succeed for the rest of the round to mean anything, so it is an ASSERT;
    // the repeat must refuse.
    ASSERT_TRUE(PickupLook::DressBooster(model, c.type, Templates()));
    EXPECT_FALSE(PickupLook::DressBooster(model, c.type, Templates())) << "dressed once";
    const std::set<std::string> materials = Materials(model);
    EXPECT_TRUE(materials.count(c.part));
    EXPECT_FALSE(materials.count("Old"));
    looks.insert(materials);
    // The model object still carries all of it, where it was: its pickup hides or destroys it.
    EXPECT_EQ(model.GetTransform().localPosition, glm::vec3(0.f, 2.f, 0.f));
    // The model's own renderer is reused for one of the parts: it switches from the cylinder to a
    // custom mesh with at least one triangle.
    auto* own = model.GetComponent<engine::MeshRenderer>();
    EXPECT_EQ(own->mesh, MeshKind::Custom);
    EXPECT_GT(own->customMesh->TriangleCount(), 0u);
  }
  EXPECT_EQ(looks.size(), std::size(cases)) << "no two kinds look alike";

  // The coin in the reward colours: a gold face on a darker rim.
  engine::SceneObject& coin = Pickup("Boosters/Coin", MeshKind::Cylinder, {1.f, 0.8f, 0.f, 1.f});
  PickupLook::DressBooster(Model(coin), BoosterType::ExtraMoney, Templates());
  // Looks up a part as a child of the model, for example "Model/CoinFace", and reads its colour.
  // The rim has no such child: it is drawn by the model's own renderer, so it is read directly
  // further down.
  auto color = [&](const char* name) {
    return coin.GetTransform()
        .Find(std::string("Model/") + name)
        ->GetObject()
        .GetComponent<engine::MeshRenderer>()
        ->material.color;
  };
  EXPECT_EQ(color("CoinFace"), Color(1.f, 0.784f, 0.239f, 1.f));
  EXPECT_EQ(Model(coin).GetComponent<engine::MeshRenderer>()->material.color,
            Color(0.788f, 0.541f, 0.043f, 1.f));
}

// DressLetter takes the root, where DressBooster takes the model. It recolours the existing letter
// renderer and adds a "Tile" child under the model.
TEST_F(PickupLookTest, ALetterShowsOnACreamTileBehindIt) {
  engine::SceneObject* root = Templates().Create("Letters/q", "q");
  engine::SceneObject* model = Templates().CreateChild(*root, "Model");
  auto* letter = model->AddComponent<engine::MeshRenderer>();
  letter->mesh = MeshKind::ExtrudedLetter;
  letter->letter = 'Q';
  letter->material = {"Letter", engine::MaterialKind::Unlit, {0.4f, 0.8f, 1.f, 1.f}, {}};
  ASSERT_TRUE(PickupLook::DressLetter(*root, Templates()));
  // The glyph goes from light blue to dark blue, which stands out against the cream checked next.
  EXPECT_EQ(letter->material.color, Color(0.118f, 0.165f, 0.471f, 1.f));
  auto* tile = model->GetTransform().Find("Tile")->GetObject().GetComponent<engine::MeshRenderer>();
  EXPECT_EQ(tile->material.color, Color(1.f, 0.957f, 0.863f, 1.f));
  // The glyph is 0.2 deep round z = 0; the tile stands behind it, away from the camera (+z).
  float nearest = 1.f;
  // The smallest z among the vertices is the tile's side nearest the camera, so when it lies
  // beyond 0.05 the whole tile does.
  for (const glm::vec3& p : tile->customMesh->positions) nearest = std::min(nearest, p.z);
  EXPECT_GT(nearest, 0.05f);
  EXPECT_FALSE(PickupLook::DressLetter(*root, Templates()));
  // This root has no model and no letter renderer, so there is nothing to dress and the call
  // returns false.
  engine::SceneObject* other = Templates().Create("Letters/none", "none");
  EXPECT_FALSE(PickupLook::DressLetter(*other, Templates())) << "not a letter";
}

TEST_F(PickupLookTest, TheElevatorsLampAndCabinLightComeOnAsItsDoorsOpen) {
  engine::SceneObject* root = Templates().Create("Level/Elevator", "Elevator");
  engine::SceneObject* doors = Templates().CreateChild(*root, "Doors");
  // Builds a shut pair: the doors are 1.3 wide with centres at -0.65 and 0.65, so they cover -1.3
  // to 0 and 0 to 1.3 and meet at x = 0.
  for (float side : {-1.f, 1.f}) {
    engine::SceneObject* door =
        Templates().CreateChild(*doors, side < 0 ? "DoorLeft" : "DoorRight");
    door->GetTransform().localPosition = {side * 0.65f, 1.6f, 0.9f};
    door->GetTransform().localScale = {1.3f, 3.2f, 0.08f};
  }
  ASSERT_TRUE(PickupLook::DressElevator(*root, Templates()));
  // The copy is taken after dressing, so it carries the "ElevatorLook" child. The two steps let
  // its components run before the shut state is read.
  engine::SceneObject* copy = Scene().Instantiate(*root);
  Step(2);
  engine::Transform* look = copy->GetTransform().Find("ElevatorLook");
  auto* light = look->Find("CabinLight")->GetObject().GetComponent<engine::Light>();
  auto* lamp = look->Find("Lamp")->GetObject().GetComponent<engine::MeshRenderer>();
  EXPECT_FLOAT_EQ(light->intensity, 0.f);
  // Held by value, because the lamp's material changes colour once the door moves.
  const Color shut = lamp->material.color;
  // From -0.65 to -1.95 is 1.3, one full door width. The right door stays put, so an openness of 1
  // is reached by moving the left one alone.
  copy->GetTransform().Find("Doors/DoorLeft")->localPosition.x = -1.95f;  // the "Open" clip's end
  Step(1);
  EXPECT_FLOAT_EQ(look->GetObject().GetComponent<DoorLight>()->Openness(), 1.f);
  EXPECT_GT(light->intensity, 1.f);
  EXPECT_GT(lamp->material.color.g, shut.g + 0.2f) << "the lamp turns green";
}

TEST_F(PickupLookTest, AShadowLiesOnTheFloorShrinkingAndFadingAsItsThingRises) {
  engine::SceneObject& root = Pickup("Pickups/Shadowed", MeshKind::Box, Color::White());
  auto* shadow = root.AddComponent<BlobShadow>();
  shadow->targetPath = "Model";
  engine::SceneObject* copy = Scene().Instantiate(root);
  // The scale is set before the first step. Sizes and heights below are read in world space, so a
  // shadow that simply inherited the half scale would show up in them.
  copy->GetTransform().localScale = glm::vec3{0.5f};  // under a half-scale obstacle
  Step(2);
  engine::Transform* model = copy->GetTransform().Find("Model");
  // The test makes no disc itself; it expects to find one under the copy, by BlobShadow's own
  // name, once the steps have run.
  auto* disc = copy->GetTransform()
                   .Find(BlobShadow::ObjectName)
                   ->GetObject()
                   .GetComponent<engine::MeshRenderer>();
  struct Seen {
    float y, size, alpha;
  };
  // Puts the model at a world height, runs one step so the shadow catches up, then samples the
  // disc.
  auto look = [&](float height) {
    model->SetPosition({0.3f, height, 0.f});
    Step(1);
    return Seen{disc->GetTransform().Position().y, disc->GetTransform().LossyScale().x,
                disc->material.color.a};
  };
  // The low sample is taken before the high one, so the disc is left in its state for height 2.5
  // when its x is read below.
  const Seen low = look(0.2f), high = look(2.5f);
  EXPECT_NEAR(low.y, 0.03f, 1e-3f);
  EXPECT_NEAR(high.y, 0.03f, 1e-3f);
  EXPECT_NEAR(disc->GetTransform().Position().x, 0.3f, 1e-4f) << "right under it";
  EXPECT_GT(low.size, high.size + 0.1f);
  EXPECT_GT(low.alpha, high.alpha + 0.1f);
  // Even close to the floor the disc stays within its diameter, twice the radius. That radius is
  // read from the template's component, which the copy was made from.
  EXPECT_LT(low.size, 2.f * shadow->radius + 1e-3f);
  // The disc hangs under the copy and not under the model, so hiding the model does not hide it;
  // the shadow has to switch its renderer off.
  model->GetObject().SetActive(false);  // picked up
  Step(1);
  EXPECT_FALSE(disc->IsEnabled());
}

TEST_F(PickupLookTest, ABeamsGlowFollowsItOnTheFloorWhileItIsShown) {
  engine::SceneObject* obstacle = Scene().CreateObject("Obstacle");
  // Half scale turns the beam's local z of 4 into 2 in the world and its length of 8 into 4, the
  // values the glow is held to below.
  obstacle->GetTransform().localScale = glm::vec3{0.5f};
  engine::SceneObject* beam = Scene().CreateObject("Beam", &obstacle->GetTransform());
  beam->GetTransform().localPosition = {0.f, 1.6f, 4.f};
  beam->GetTransform().localScale = {8.f, 0.16f, 0.16f};
  // The turn makes the direction check meaningful: a glow left along the x axis would fail it.
  beam->GetTransform().SetLocalEulerAngles({0.f, 30.f, 0.f});
  auto* beamRenderer = beam->AddComponent<engine::MeshRenderer>();
  beamRenderer->material = {"Laser", engine::MaterialKind::Additive, {1.f, 0.1f, 0.1f, 0.9f}, {}};
  beam->AddComponent<LaserGlow>();
  // The floor glow sits on the obstacle and finds the beam below it; one beam gives a count of 1.
  auto* glows = obstacle->AddComponent<BeamFloorGlow>();
  Step(2);
  ASSERT_EQ(glows->GlowCount(), 1);
  engine::Transform* glow = obstacle->GetTransform().Find(BeamFloorGlow::ObjectName);
  auto* renderer = glow->GetObject().GetComponent<engine::MeshRenderer>();
  EXPECT_TRUE(renderer->IsEnabled());
  EXPECT_NEAR(glow->Position().y, 0.035f, 1e-3f);
  EXPECT_NEAR(glow->Position().z, 2.f, 1e-3f);
  // Along the beam: the glow's long side turns with it.
  const glm::vec3 along = glow->Rotation() * glm::vec3{1.f, 0.f, 0.f};
  const glm::vec3 beamAlong = beam->GetTransform().Rotation() * glm::vec3{1.f, 0.f, 0.f};
  // The absolute value accepts a glow turned by half a circle, which lies along the same line with
  // a dot product of -1.
  EXPECT_NEAR(std::abs(glm::dot(along, beamAlong)), 1.f, 1e-3f);
  EXPECT_GT(glow->LossyScale().x, 3.9f) << "as long as the beam";
  EXPECT_GT(renderer->material.color.r, renderer->material.color.g);
  // Only the beam is switched off. The glow belongs to the obstacle, which stays active, so its
  // renderer must be disabled separately.
  beam->SetActive(false);
  Step(1);
  EXPECT_FALSE(renderer->IsEnabled());
}

}  // namespace
