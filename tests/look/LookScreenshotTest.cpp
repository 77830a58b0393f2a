// The look as a player sees it, drawn with the desktop renderer under Xvfb and checked at known
// pixels: the corridor of each location, the agent's suit where it stands, a skin change, a
// laser on its line, a camera's cone, the timing marker's palettes and the render scale.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <gtest/gtest.h>

#include "engine/ComponentRegistry.h"
#include "engine/StoredSettings.h"
#include "engine/TemplateStore.h"
#include "engine/animation/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screen.h"
#include "engine/sdl/DesktopBackend.h"
#include "engine/ui/ReferenceFrame.h"

#include "content/ContentLoader.h"
#include "look/AgentFigure.h"
#include "look/AgentLook.h"
#include "look/FloorShadows.h"
#include "look/LocationLook.h"
#include "look/TimingMarker.h"
#include "objects/GameComponents.h"
#include "objects/SecurityCamera.h"
#include "objects/Skin.h"
#include "objects/SkinGeometry.h"
#include "objects/Trigger.h"
#include "staging/LookDresser.h"
#include "support/EngineFixture.h"

extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace {

using namespace lightfoot;
using engine::Color;
using engine::MeshKind;

class LookScreenshotTest : public testsupport::EngineFixture {
 protected:
  void SetUp() override {
    engine::DesktopOptions options;
    options.keepLastFrame = true;
    options.audio = false;
    options.vsync = false;
    options.limitFrameRate = false;
    backend_ = engine::CreateDesktopBackend(options);
    if (!backend_) GTEST_SKIP() << "no display or no OpenGL 3.3 (run under scripts/xvfb-run-tests)";
    engine::Engine::Current().GetRenderSettings() = {};
  }
  void TearDown() override {
    backend_.reset();
    engine::Screen::SetSize(1080, 1920);
    engine::Engine::Current().GetRenderSettings() = {};
  }

  struct Pixel {
    int r, g, b;
  };

  // The game's view: behind and above the agent, looking down the corridor; a sun.
  void MakeView() {
    engine::SceneObject* object = Scene().CreateObject("MainCamera");
    object->GetTransform().localPosition = {0.f, 4.4f, -6.5f};
    object->GetTransform().SetEulerAngles({20.f, 0.f, 0.f});
    camera_ = object->AddComponent<engine::Camera>();
    camera_->farClip = 120.f;
    camera_->backgroundColor = {0.05f, 0.05f, 0.08f, 1.f};
    engine::SceneObject* sun = Scene().CreateObject("Sun");
    sun->GetTransform().SetEulerAngles({50.f, -30.f, 0.f});
    sun->AddComponent<engine::Light>();
  }

  engine::TemplateStore& Templates() { return Engine().Templates(); }

  engine::MeshRenderer* AddMesh(engine::SceneObject& parent, const char* name, MeshKind kind,
                                glm::vec3 at, glm::vec3 scale, engine::Material material) {
    engine::SceneObject* object = Templates().CreateChild(parent, name);
    object->GetTransform().localPosition = at;
    object->GetTransform().localScale = scale;
    auto* renderer = object->AddComponent<engine::MeshRenderer>();
    renderer->mesh = kind;
    renderer->material = std::move(material);
    return renderer;
  }
  static engine::Material Lit(const char* name, Color color) {
    return {name, engine::MaterialKind::Lit, color, Color::Clear()};
  }

  // A lane piece as the lane templates are made, dressed for a location.
  engine::SceneObject* MakeLane(const char* location) {
    engine::SceneObject* lane = Templates().Create(std::string("Lanes/") + location, "Lane");
    lane->GetTransform().localPosition = {0.f, 0.f, -20.f};
    AddMesh(*lane, "Floor", MeshKind::Box, {0.f, -0.05f, 31.93f}, {4.4f, 0.1f, 63.86f},
            Lit("Floor", {0.17f, 0.18f, 0.21f, 1.f}));
    for (float side : {-1.f, 1.f})
      AddMesh(*lane, side < 0 ? "wallLeft" : "wallRight", MeshKind::Box,
              {side * 2.3f, 1.3f, 31.93f}, {0.2f, 2.6f, 63.86f},
              Lit("Wall", {0.3f, 0.33f, 0.38f, 1.f}));
    LookDresser::DressLane(*lane, Templates(), LocationLook::For(location, {}, {}));
    return Scene().Instantiate(*lane);
  }

  // A skin model with its old body in `suit`, optionally with a look of its own.
  engine::SceneObject* MakeAgent(const char* path, Color suit, const AgentLook* look = nullptr) {
    engine::SceneObject* root = Templates().Create(path, "Skin");
    auto* animator = root->AddComponent<engine::Animator>();
    animator->AddState("Idle", engine::AnimationClip("Idle", 1.f, true));
    root->AddComponent<SkinGeometry>();
    root->AddComponent<Skin>();
    if (look) root->AddComponent<AgentLook>(*look);
    engine::SceneObject* geometry = Templates().CreateChild(*root, "Geometry");
    engine::SceneObject* whole = Templates().CreateChild(*geometry, "Whole");
    AddMesh(*whole, "Body", MeshKind::Capsule, {0.f, 1.f, 0.f}, {0.6f, 0.5f, 0.6f},
            Lit("Suit", suit));
    AgentFigure::Dress(*root, Templates());
    return Scene().Instantiate(*root);
  }

  // A laser obstacle as the templates make them: half scale, two posts and a beam that kills.
  engine::SceneObject* MakeLaser(float z, Color beam) {
    engine::SceneObject* root = Templates().Create("Obstacles/Lasers/T", "Laser");
    root->GetTransform().localScale = glm::vec3{0.5f};
    for (float side : {-1.f, 1.f})
      AddMesh(*root, "Post", MeshKind::Box, {side * 4.1f, 4.f, 0.f}, {0.28f, 8.f, 0.28f},
              Lit("Metal", {0.23f, 0.25f, 0.29f, 1.f}));
    engine::MeshRenderer* renderer =
        AddMesh(*root, "Beam", MeshKind::Box, {0.f, 1.6f, 0.f}, {8.f, 0.16f, 0.16f},
                {"Laser", engine::MaterialKind::Additive, beam, Color::Clear()});
    renderer->GetObject().AddComponent<Trigger>()->type = Trigger::Type::Laser;
    LookDresser::DressObstacle(*root, Templates());
    engine::SceneObject* copy = Scene().Instantiate(*root);
    copy->GetTransform().localPosition = {0.f, 0.f, z};
    return copy;
  }

  // A security camera over the corridor: its view area and a red lens.
  engine::SceneObject* MakeCamera(float z) {
    engine::SceneObject* root = Templates().Create("Obstacles/Cameras/T", "Camera");
    root->GetTransform().localScale = glm::vec3{0.5f};
    AddMesh(*root, "Lens", MeshKind::Sphere, {0.f, 8.2f, 0.f}, glm::vec3{0.3f},
            {"Lens", engine::MaterialKind::Unlit, {1.f, 0.2f, 0.2f, 1.f}, Color::Clear()});
    engine::SceneObject* view = Templates().CreateChild(*root, "View");
    auto* security = view->AddComponent<SecurityCamera>();
    security->material = {"CameraView",
                          engine::MaterialKind::Transparent,
                          {1.f, 0.23f, 0.83f, 0.35f},
                          Color::Clear()};
    const glm::vec3 corners[] = {
        {-1.4f, 0.f, 0.f}, {-1.4f, 8.f, 0.f}, {1.4f, 8.f, 0.f}, {1.4f, 0.f, 0.f}};
    for (const glm::vec3& corner : corners) {
      engine::SceneObject* node = Templates().CreateChild(*view, "N");
      node->GetTransform().localPosition = corner;
      security->nodes.emplace_back(&node->GetTransform());
    }
    LookDresser::DressObstacle(*root, Templates());
    engine::SceneObject* copy = Scene().Instantiate(*root);
    copy->GetTransform().localPosition = {0.f, 0.f, z};
    return copy;
  }

  std::vector<std::uint8_t> Draw(int frames = 3) {
    Engine().Run(*backend_, static_cast<std::uint64_t>(frames));
    return backend_->LastFramePixels(width_, height_);
  }

  // The window pixel where the camera sees a world point.
  glm::ivec2 Project(glm::vec3 world) const {
    const engine::ReferenceFrame frame =
        engine::ReferenceFrame::For({static_cast<float>(width_), static_cast<float>(height_)});
    const glm::vec2 area = frame.WindowSizeOfReference();
    const glm::vec4 clip =
        camera_->ProjectionMatrix(area.x / area.y) * camera_->ViewMatrix() * glm::vec4(world, 1.f);
    return {static_cast<int>(frame.offset.x + (clip.x / clip.w * 0.5f + 0.5f) * area.x),
            static_cast<int>(frame.offset.y + (clip.y / clip.w * 0.5f + 0.5f) * area.y)};
  }
  Pixel At(const std::vector<std::uint8_t>& pixels, glm::ivec2 at) const {
    const size_t i =
        (static_cast<size_t>(at.y) * static_cast<size_t>(width_) + static_cast<size_t>(at.x)) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2]};
  }
  Pixel Seen(const std::vector<std::uint8_t>& pixels, glm::vec3 world) const {
    return At(pixels, Project(world));
  }

  std::unique_ptr<engine::DesktopBackend> backend_;
  engine::Camera* camera_ = nullptr;
  int width_ = 0, height_ = 0;
};

// Where the agent's chest is when it stands at the origin.
constexpr glm::vec3 Chest{0.f, 1.35f, 0.f};

TEST_F(LookScreenshotTest, EachLocationHasItsOwnCorridorAndTheAgentWearsItsSuit) {
  struct Case {
    const char* location;
    int minFloor, maxFloor;  // brightness (r + g + b) of the floor tile beside the agent
  };
  const Case cases[] = {{"city", 60, 190}, {"lab", 330, 765}, {"tutorial", 150, 300}};
  int floors[3] = {};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.location);
    MakeEngine();
    MakeView();
    MakeLane(c.location);
    MakeAgent((std::string("Skins/Agent") + c.location).c_str(), {0.85f, 0.08f, 0.08f, 1.f});
    MakeLaser(8.f, {1.f, 0.1f, 0.1f, 1.f});
    const auto pixels = Draw();
    const Pixel suit = Seen(pixels, Chest);
    EXPECT_GT(suit.r, suit.g + 60) << "the red suit where the agent stands";
    EXPECT_GT(suit.r, suit.b + 60);
    const Pixel floor = Seen(pixels, {1.5f, 0.f, 2.8f});
    floors[n++] = floor.r + floor.g + floor.b;
    EXPECT_GE(floor.r + floor.g + floor.b, c.minFloor);
    EXPECT_LE(floor.r + floor.g + floor.b, c.maxFloor);
    // The laser on its line: the beam is 0.8 up at z = 8 (half-scale obstacle).
    const Pixel laser = Seen(pixels, {0.7f, 0.8f, 8.f});
    EXPECT_GT(laser.r, 200);
  }
  EXPECT_NE(floors[0], floors[2]) << "city and training hall differ";
}

TEST_F(LookScreenshotTest, ASkinChangeChangesTheAgentsPixels) {
  MakeView();
  MakeLane("city");
  AgentLook blue;
  blue.suitColor = {0.1f, 0.2f, 0.9f, 1.f};
  blue.hat = "fedora";
  blue.accessoryColor = {1.f, 0.85f, 0.1f, 1.f};
  // The fedora's brim, above the head: the red agent has nothing there.
  const glm::vec3 brimAt{0.2f, 2.01f, -0.05f};
  engine::SceneObject* agent = MakeAgent("Skins/Red", {0.85f, 0.08f, 0.08f, 1.f});
  const auto before = Draw();
  const Pixel red = Seen(before, Chest);
  const Pixel noHat = Seen(before, brimAt);
  Scene().Destroy(agent);
  MakeAgent("Skins/Blue", {0.85f, 0.08f, 0.08f, 1.f}, &blue);
  const auto pixels = Draw();
  const Pixel other = Seen(pixels, Chest);
  EXPECT_GT(red.r, red.b + 60);
  EXPECT_GT(other.b, other.r + 60) << "the look's suit colour wins";
  const Pixel brim = Seen(pixels, brimAt);
  EXPECT_GT(brim.r, 150) << "a yellow fedora";
  EXPECT_GT(brim.g, 120);
  EXPECT_LT(noHat.b + 60, brim.r);
}

// The caped skins of the game's content, seen from the game's camera: the cape hangs off the back
// parted down the spine, so the torso shows in the middle of the agent and the cape beside it. A
// cape made as one sheet over the back (as the Ghost's once was) covers the middle: recolouring
// the cape then changes the middle's pixels.
TEST_F(LookScreenshotTest, ACapeLeavesTheTorsoVisibleDownTheMiddleOfTheBack) {
  engine::ComponentRegistry registry;
  RegisterGameComponents(registry);
  LoadContent(LF_DATA_DIR, Templates(), registry);
  MakeView();
  MakeLane("city");
  std::vector<std::string> caped;
  for (const std::string& path : Templates().List("Skins")) {
    engine::SceneObject* skin = Templates().Get(path);
    const AgentLook* look = skin ? skin->GetComponent<AgentLook>() : nullptr;
    if (!look || look->cape.empty()) continue;
    SCOPED_TRACE(path);
    caped.push_back(path);
    ASSERT_TRUE(AgentFigure::Dress(*skin, Templates()));
    engine::SceneObject* agent = Scene().Instantiate(*skin);
    const auto before = Draw();
    engine::Transform* cape = agent->GetTransform().Find("Figure/Hips/Torso/Cape/Cloth");
    ASSERT_NE(cape, nullptr);
    cape->GetObject().GetComponent<engine::MeshRenderer>()->material.color = {1.f, 0.f, 0.f, 1.f};
    const auto after = Draw();
    // The middle of the back at chest height, and a panel of the cape beside it.
    const glm::vec3 panel{0.17f, Chest.y, -0.2f};
    const Pixel middle = Seen(before, Chest), middleAfter = Seen(after, Chest);
    EXPECT_NEAR(middleAfter.r, middle.r, 3) << "the cape covers the middle of the torso";
    EXPECT_NEAR(middleAfter.g, middle.g, 3);
    EXPECT_NEAR(middleAfter.b, middle.b, 3);
    const Pixel side = Seen(after, panel);
    EXPECT_GT(side.r, side.g + 60) << "the cape hangs beside the parting";
    EXPECT_GT(side.r, side.b + 60);
    Scene().Destroy(agent);
  }
  EXPECT_NE(std::find(caped.begin(), caped.end(), "Skins/Ghost"), caped.end());
}

TEST_F(LookScreenshotTest, TheCamerasOwnViewAreaIsWhatShowsInMagentaWithABrightEdge) {
  MakeView();
  MakeLane("lab");
  engine::SceneObject* securityCamera = MakeCamera(10.f);
  // Half scale: the area spans x -0.7..0.7 and y 0..4 at z 10.
  const glm::vec3 inside{0.f, 1.2f, 10.f}, edge{0.7f, 1.2f, 10.f}, beside{1.5f, 1.2f, 10.f};
  const auto with = Draw();
  engine::Transform* view = securityCamera->GetTransform().Find("View");
  auto* area = view->GetObject().GetComponent<engine::MeshRenderer>();
  ASSERT_NE(area, nullptr) << "the camera draws the area it built";
  area->SetEnabled(false);
  view->Find("ViewEdge")->GetObject().SetActive(false);
  const auto without = Draw();
  const Pixel tinted = Seen(with, inside), plain = Seen(without, inside);
  EXPECT_GT(tinted.r - tinted.g, plain.r - plain.g + 25) << "magenta over the corridor";
  EXPECT_GT(tinted.b - tinted.g, plain.b - plain.g + 15);
  const Pixel rim = Seen(with, edge);
  EXPECT_GT(rim.r + rim.b, tinted.r + tinted.b + 40) << "the edge glows brighter than the area";
  const Pixel out = Seen(with, beside), outPlain = Seen(without, beside);
  EXPECT_NEAR(out.r, outPlain.r, 6) << "nothing drawn beside the area, where it cannot see";
}

TEST_F(LookScreenshotTest, NothingGoingByTheCameraCoversTheView) {
  MakeView();
  MakeLane("city");
  camera_->clearance = 0.6f;
  const auto before = Draw();
  // A passed obstacle's slab right under the eye, as a camera housing goes by.
  engine::SceneObject* slab = Scene().CreateObject("Slab");
  slab->GetTransform().localPosition = {0.f, 4.35f, -6.4f};
  slab->GetTransform().localScale = {3.f, 0.3f, 0.6f};
  auto* renderer = slab->AddComponent<engine::MeshRenderer>();
  renderer->material = {"Slab", engine::MaterialKind::Unlit, {1.f, 0.f, 1.f, 1.f}, Color::Clear()};
  const auto passing = Draw();
  const Pixel middle = Seen(passing, {0.f, 0.f, 2.f});
  const Pixel was = Seen(before, {0.f, 0.f, 2.f});
  EXPECT_NEAR(middle.g, was.g, 4) << "no flat magenta over the floor";
  // Further off, it is drawn as any other mesh.
  slab->GetTransform().localPosition = {0.f, 1.f, 4.f};
  const Pixel seen = Seen(Draw(), {0.f, 1.f, 4.f});
  EXPECT_GT(seen.r, 200);
  EXPECT_LT(seen.g, 40);
}

TEST_F(LookScreenshotTest, TheSkyShadesFromTheFogAtTheHorizonToDarkAtTheTop) {
  MakeView();
  MakeLane("city");
  const LocationLook look = LocationLook::For("city", {}, {});
  camera_->backgroundColor = look.fog;
  camera_->backgroundTop = look.skyTop;
  const auto pixels = Draw();
  // Rows are stored bottom first: the top of the window is the last row.
  const Pixel top = At(pixels, {width_ / 2, height_ - 2});
  EXPECT_LT(top.b, static_cast<int>(look.fog.b * 255.f) - 12) << "darker at the top";
  EXPECT_NEAR(top.b, static_cast<int>(look.skyTop.b * 255.f), 6);
}

TEST_F(LookScreenshotTest, ALaserLightsTheFloorUnderItsBeam) {
  MakeView();
  MakeLane("city");
  engine::SceneObject* laser = MakeLaser(10.f, {1.f, 0.15f, 0.2f, 0.9f});
  const glm::vec3 under{1.2f, 0.f, 10.f};
  const auto with = Draw();
  for (engine::Transform* child : laser->GetTransform().Children())
    if (child->GetObject().name == BeamFloorGlow::ObjectName) child->GetObject().SetActive(false);
  const auto without = Draw();
  EXPECT_GT(Seen(with, under).r, Seen(without, under).r + 15) << "a red glow on the floor";
}

TEST_F(LookScreenshotTest, TheHighContrastSettingChangesTheMarker) {
  MakeView();
  MakeLane("city");
  engine::SceneObject* zone = Scene().CreateObject("TimingZone");
  zone->GetTransform().localPosition = {0.f, 1.3f, 4.f};
  engine::SceneObject* green = Scene().CreateObject("Green", &zone->GetTransform());
  engine::SceneObject* red = Scene().CreateObject("Red", &zone->GetTransform());
  TimingMarker::Build(Scene(), *zone, *green, *red);
  green->SetActive(true);
  red->SetActive(true);
  // Between two rings on the right moment's band, and on the early band before it.
  const glm::vec3 good{0.8f, 0.03f, 4.f}, early{0.175f, 0.03f, 3.05f};
  auto pixels = Draw();
  const Pixel normal = Seen(pixels, good);
  EXPECT_NEAR(normal.r, 51, 8);
  EXPECT_NEAR(normal.g, 230, 8);
  EXPECT_NEAR(normal.b, 89, 8);
  const Pixel normalEarly = Seen(pixels, early);
  EXPECT_GT(normalEarly.r, 150);
  engine::CurrentSettings().SetInt(TimingMarker::HighContrastKey, 1);
  pixels = Draw();
  const Pixel contrast = Seen(pixels, good);
  EXPECT_NEAR(contrast.r, 26, 8);
  EXPECT_NEAR(contrast.g, 217, 8);
  EXPECT_NEAR(contrast.b, 255, 8);
}

TEST_F(LookScreenshotTest, ALowerRenderScaleStillFillsTheViewAndKeepsTheLaserInLine) {
  MakeView();
  MakeLane("city");
  MakeLaser(8.f, {1.f, 0.1f, 0.1f, 1.f});
  engine::Engine::Current().GetRenderSettings().renderScale = 0.5f;
  const auto pixels = Draw();
  const Pixel laser = Seen(pixels, {0.7f, 0.8f, 8.f});
  EXPECT_GT(laser.r, 180);
  const Pixel floor = Seen(pixels, {-1.5f, 0.f, 1.5f});
  EXPECT_GT(floor.r + floor.g + floor.b, 15) << "the corridor reaches the view's corners";
}

}  // namespace
