#include "look/PickupLook.h"

#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/SceneObject.h"
#include "engine/TemplateStore.h"
#include "engine/Transform.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"

#include "look/LookEffects.h"
#include "look/MergedMesh.h"

namespace lightfoot {

namespace {

using engine::Color;
using engine::MaterialKind;
using engine::MeshKind;

constexpr const char* DressedMark = "Shape";

// The colours of the art direction.
constexpr Color CoinGold{1.f, 0.784f, 0.239f, 1.f};      // #FFC83D
constexpr Color CoinRim{0.788f, 0.541f, 0.043f, 1.f};    // #C98A0B
constexpr Color CoinShine{1.f, 0.945f, 0.722f, 1.f};     // #FFF1B8
constexpr Color KeyGold{1.f, 0.847f, 0.42f, 1.f};        // #FFD86B
constexpr Color TileCream{1.f, 0.957f, 0.863f, 1.f};     // #FFF4DC
constexpr Color GlyphBlue{0.118f, 0.165f, 0.471f, 1.f};  // #1E2A78
constexpr Color Ink{0.09f, 0.11f, 0.2f, 1.f};

// A flat symbol's parts face the camera (-z); a cylinder stands along y, so it is turned.
const glm::mat4 Facing = glm::rotate(glm::mat4(1.f), glm::radians(90.f), {1.f, 0.f, 0.f});

Color Glowing(Color color, float share) {
  return {color.r * share, color.g * share, color.b * share, 0.f};
}

// One colour of a shape: merged primitives drawn with one material.
struct Layer {
  const char* name = "";
  Color color;
  MaterialKind kind = MaterialKind::Lit;
  float glow = 0.3f;  // share of the colour added as emission, so pickups stay bright in the dark
  MergedMesh mesh;
};

void Name(Layer& layer, const char* name, Color color, MaterialKind kind = MaterialKind::Lit) {
  layer.name = name;
  layer.color = color;
  layer.kind = kind;
}

// The model's own renderer draws the first layer, children the others; the model keeps its
// place, scale and components (its spin), so its pickup still hides or destroys all of it.
void Apply(engine::SceneObject& model, std::vector<Layer>& layers,
           engine::TemplateStore& templates) {
  auto* renderer = model.GetComponent<engine::MeshRenderer>();
  if (!renderer) renderer = model.AddComponent<engine::MeshRenderer>();
  for (size_t i = 0; i < layers.size(); ++i) {
    Layer& layer = layers[i];
    if (layer.mesh.Empty()) continue;
    engine::MeshRenderer* target = renderer;
    if (i > 0) {
      engine::SceneObject* part = templates.CreateChild(model, layer.name);
      target = part->AddComponent<engine::MeshRenderer>();
    }
    target->mesh = MeshKind::Custom;
    target->customMesh = layer.mesh.Take();
    target->color = Color::White();
    target->material = {
        layer.name, layer.kind, layer.color,
        layer.kind == MaterialKind::Lit ? Glowing(layer.color, layer.glow) : Color::Clear()};
  }
  templates.CreateChild(model, DressedMark);
}

bool IsDressed(const engine::SceneObject& model) {
  return model.GetTransform().Find(DressedMark) != nullptr;
}

// A disc of `diameter` and `depth` facing the camera, centred at `at`.
void Disc(MergedMesh& mesh, glm::vec3 at, float diameter, float depth, int segments = 16) {
  mesh.AddRound(MeshKind::Cylinder, segments, at, {diameter, depth * 0.5f, diameter}, Facing);
}

// The coin: a gold face standing out of a darker rim, a bright diamond on both faces.
std::vector<Layer> Coin() {
  std::vector<Layer> layers(3);
  Name(layers[0], "CoinRim", CoinRim);
  Disc(layers[0].mesh, {0.f, 0.f, 0.f}, 1.f, 0.12f, 18);
  Name(layers[1], "CoinFace", CoinGold);
  Disc(layers[1].mesh, {0.f, 0.f, 0.f}, 0.8f, 0.16f, 18);
  Name(layers[2], "CoinEmblem", CoinShine, MaterialKind::Unlit);
  layers[2].mesh.TiltedBox({0.f, 0.f, 0.f}, {0.3f, 0.3f, 0.2f}, 45.f);
  return layers;
}

// A stopwatch: blue case, white dial, dark hands and a crown on top.
std::vector<Layer> Stopwatch(Color color) {
  std::vector<Layer> layers(3);
  Name(layers[0], "WatchCase", color);
  Disc(layers[0].mesh, {0.f, 0.f, 0.f}, 1.f, 0.16f);
  layers[0].mesh.Box({0.f, 0.56f, 0.f}, {0.18f, 0.14f, 0.14f});
  layers[0].mesh.TiltedBox({0.3f, 0.46f, 0.f}, {0.14f, 0.1f, 0.1f}, -40.f);
  Name(layers[1], "WatchDial", Color::White(), MaterialKind::Unlit);
  Disc(layers[1].mesh, {0.f, 0.f, 0.f}, 0.78f, 0.2f);
  Name(layers[2], "WatchHands", Ink, MaterialKind::Unlit);
  layers[2].mesh.Box({0.f, 0.14f, 0.f}, {0.07f, 0.3f, 0.24f});
  layers[2].mesh.TiltedBox({0.1f, -0.05f, 0.f}, {0.06f, 0.24f, 0.24f}, -60.f);
  return layers;
}

// Two chevrons pointing up, a white one inside each: faster.
std::vector<Layer> Chevrons(Color color) {
  std::vector<Layer> layers(2);
  Name(layers[0], "Chevrons", color);
  Name(layers[1], "ChevronTips", Color::White(), MaterialKind::Unlit);
  for (float y : {-0.22f, 0.2f}) {
    for (float side : {-1.f, 1.f}) {
      layers[0].mesh.TiltedBox({side * 0.19f, y, 0.f}, {0.5f, 0.2f, 0.22f}, side * -38.f);
      layers[1].mesh.TiltedBox({side * 0.17f, y + 0.02f, 0.f}, {0.3f, 0.07f, 0.26f}, side * -38.f);
    }
  }
  return layers;
}

// An hourglass: dark caps, two cones of glass tip to tip, sand in the lower one: slower.
std::vector<Layer> Hourglass(Color color) {
  std::vector<Layer> layers(3);
  Name(layers[0], "HourglassGlass", color);
  layers[0].mesh.AddRound(MeshKind::Cone, 12, {0.f, -0.21f, 0.f}, {0.62f, 0.21f, 0.62f},
                          glm::rotate(glm::mat4(1.f), glm::radians(180.f), {1.f, 0.f, 0.f}));
  layers[0].mesh.AddRound(MeshKind::Cone, 12, {0.f, 0.21f, 0.f}, {0.62f, 0.21f, 0.62f});
  Name(layers[1], "HourglassCaps", GlyphBlue);
  for (float y : {-0.47f, 0.47f}) layers[1].mesh.Box({0.f, y, 0.f}, {0.78f, 0.1f, 0.5f});
  for (float x : {-0.33f, 0.33f}) layers[1].mesh.Box({x, 0.f, 0.f}, {0.06f, 0.9f, 0.06f});
  Name(layers[2], "HourglassSand", CoinGold, MaterialKind::Unlit);
  layers[2].mesh.AddRound(MeshKind::Cone, 10, {0.f, -0.3f, 0.f}, {0.4f, 0.11f, 0.4f});
  return layers;
}

// A shield: a broad top over a point, with a white bar down its middle.
std::vector<Layer> Shield(Color color) {
  std::vector<Layer> layers(2);
  Name(layers[0], "ShieldPlate", color);
  layers[0].mesh.Box({0.f, 0.14f, 0.f}, {0.8f, 0.5f, 0.18f});
  layers[0].mesh.AddRound(MeshKind::Cone, 4, {0.f, -0.32f, 0.f}, {1.13f, 0.21f, 0.26f},
                          glm::rotate(glm::mat4(1.f), glm::radians(180.f), {1.f, 0.f, 0.f}) *
                              glm::rotate(glm::mat4(1.f), glm::radians(45.f), {0.f, 1.f, 0.f}));
  Name(layers[1], "ShieldBar", Color::White(), MaterialKind::Unlit);
  layers[1].mesh.Box({0.f, 0.08f, 0.f}, {0.14f, 0.62f, 0.24f});
  layers[1].mesh.Box({0.f, 0.2f, 0.f}, {0.5f, 0.12f, 0.24f});
  return layers;
}

// A round flask with a cork and two dark eyes: a bad thing to touch.
std::vector<Layer> Flask(Color color) {
  std::vector<Layer> layers(3);
  Name(layers[0], "FlaskGlass", color);
  layers[0].mesh.AddRound(MeshKind::Sphere, 12, {0.f, -0.12f, 0.f}, glm::vec3{0.74f});
  layers[0].mesh.AddRound(MeshKind::Cylinder, 10, {0.f, 0.34f, 0.f}, {0.24f, 0.14f, 0.24f});
  Name(layers[1], "FlaskCork", {0.55f, 0.36f, 0.2f, 1.f});
  layers[1].mesh.AddRound(MeshKind::Cylinder, 8, {0.f, 0.52f, 0.f}, {0.28f, 0.07f, 0.28f});
  Name(layers[2], "FlaskEyes", Ink, MaterialKind::Unlit);
  for (float x : {-0.13f, 0.13f}) layers[2].mesh.Box({x, -0.06f, -0.34f}, {0.14f, 0.14f, 0.1f});
  layers[2].mesh.Box({0.f, -0.27f, -0.32f}, {0.26f, 0.05f, 0.1f});
  return layers;
}

Color BoosterColor(const engine::SceneObject& model, Color fallback) {
  const auto* renderer = model.GetComponent<engine::MeshRenderer>();
  return renderer ? renderer->FinalColor() : fallback;
}

}  // namespace

bool PickupLook::DressBooster(engine::SceneObject& model, BoosterType type,
                              engine::TemplateStore& templates) {
  if (IsDressed(model)) return false;
  const Color color = BoosterColor(model, Color::White());
  std::vector<Layer> layers;
  switch (type) {
    case BoosterType::ExtraTime:
      layers = Stopwatch(color);
      break;
    case BoosterType::ExtraMoney:
      layers = Coin();
      break;
    case BoosterType::SpeedUp:
      layers = Chevrons(color);
      break;
    case BoosterType::SlowDown:
      layers = Hourglass(color);
      break;
    case BoosterType::Shield:
      layers = Shield(color);
      break;
    case BoosterType::Poison:
      layers = Flask(color);
      break;
  }
  if (layers.empty()) return false;
  Apply(model, layers, templates);
  return true;
}

bool PickupLook::DressKey(engine::SceneObject& model, engine::TemplateStore& templates) {
  if (IsDressed(model)) return false;
  // The template's model is a bar 0.3 x 0.8 x 0.1; the key is drawn in a unit box and the
  // model takes that size.
  model.GetTransform().localScale = glm::vec3{0.8f};
  std::vector<Layer> layers(2);
  Name(layers[0], "KeyGold", KeyGold);
  // The bow: a ring of short bars.
  constexpr int Links = 8;
  for (int i = 0; i < Links; ++i) {
    const float angle = 6.2831853f * static_cast<float>(i) / Links;
    layers[0].mesh.TiltedBox({0.2f * std::cos(angle), 0.26f + 0.2f * std::sin(angle), 0.f},
                             {0.17f, 0.09f, 0.1f}, glm::degrees(angle) + 90.f);
  }
  layers[0].mesh.Box({0.f, -0.14f, 0.f}, {0.1f, 0.62f, 0.1f});
  layers[0].mesh.Box({0.1f, -0.4f, 0.f}, {0.16f, 0.08f, 0.1f});
  layers[0].mesh.Box({0.08f, -0.26f, 0.f}, {0.12f, 0.07f, 0.1f});
  Name(layers[1], "KeyShine", CoinShine, MaterialKind::Unlit);
  layers[1].mesh.Box({0.f, 0.26f, 0.f}, {0.12f, 0.12f, 0.12f});
  Apply(model, layers, templates);
  return true;
}

bool PickupLook::DressGift(engine::SceneObject& box, bool final, engine::TemplateStore& templates) {
  if (IsDressed(box)) return false;
  const Color body = BoosterColor(box, final ? CoinGold : Color{0.88f, 0.19f, 0.44f, 1.f});
  const Color ribbon = final ? Color{0.88f, 0.19f, 0.44f, 1.f} : CoinGold;
  // Unit sizes: the object's own scale (0.8, or 1.4 for the final gift) sizes the box.
  std::vector<Layer> layers(2);
  Name(layers[0], "GiftBox", body);
  layers[0].mesh.Box({0.f, -0.05f, 0.f}, {0.92f, 0.9f, 0.92f});
  layers[0].mesh.Box({0.f, 0.42f, 0.f}, {1.f, 0.18f, 1.f});  // the lid
  Name(layers[1], "GiftRibbon", ribbon);
  layers[1].mesh.Box({0.f, 0.f, 0.f}, {1.03f, 1.03f, 0.2f});
  layers[1].mesh.Box({0.f, 0.f, 0.f}, {0.2f, 1.03f, 1.03f});
  for (float side : {-1.f, 1.f})
    layers[1].mesh.Add(MeshKind::Box, {side * 0.16f, 0.62f, 0.f}, {0.34f, 0.16f, 0.16f},
                       glm::rotate(glm::mat4(1.f), glm::radians(side * 35.f), {0.f, 0.f, 1.f}));
  Apply(box, layers, templates);
  return true;
}

bool PickupLook::DressLetter(engine::SceneObject& letterRoot, engine::TemplateStore& templates) {
  engine::Transform* found = letterRoot.GetTransform().Find("Model");
  if (!found || found->Find("Tile")) return false;
  auto* letter = found->GetObject().GetComponent<engine::MeshRenderer>();
  if (!letter || letter->mesh != MeshKind::ExtrudedLetter) return false;
  letter->material.color = GlyphBlue;
  letter->material.kind = MaterialKind::Unlit;
  letter->color = Color::White();
  // In the letter's own units: the glyph is 1 high and 0.2 deep, centred; the tile stands
  // behind it (further along +z, away from the camera) with a gold rim round its edge.
  engine::SceneObject* tile = templates.CreateChild(found->GetObject(), "Tile");
  MergedMesh face;
  face.Box({0.f, 0.f, 0.14f}, {1.35f, 1.5f, 0.12f});
  auto* tileRenderer = tile->AddComponent<engine::MeshRenderer>();
  tileRenderer->mesh = MeshKind::Custom;
  tileRenderer->customMesh = face.Take();
  tileRenderer->material = {"LetterTile", MaterialKind::Lit, TileCream, Glowing(TileCream, 0.35f)};
  engine::SceneObject* rim = templates.CreateChild(found->GetObject(), "TileRim");
  MergedMesh frame;
  frame.Box({0.f, 0.f, 0.2f}, {1.55f, 1.7f, 0.1f});
  auto* rimRenderer = rim->AddComponent<engine::MeshRenderer>();
  rimRenderer->mesh = MeshKind::Custom;
  rimRenderer->customMesh = frame.Take();
  rimRenderer->material = {"LetterRim", MaterialKind::Lit, CoinRim, Glowing(CoinRim, 0.3f)};
  return true;
}

bool PickupLook::DressElevator(engine::SceneObject& elevator, engine::TemplateStore& templates) {
  if (elevator.GetTransform().Find("ElevatorLook")) return false;
  engine::Transform* doors = elevator.GetTransform().Find("Doors");
  engine::Transform* left = doors ? doors->Find("DoorLeft") : nullptr;
  if (!left) return false;
  const glm::vec3 door = left->localPosition;  // the left door, closed
  const float top = door.y + left->localScale.y * 0.5f;
  const float z = door.z - 0.06f;
  engine::SceneObject* look = templates.CreateChild(elevator, "ElevatorLook");

  // A steel frame round the opening.
  MergedMesh frame;
  for (float side : {-1.f, 1.f})
    frame.Box({side * 1.42f, top * 0.5f, z}, {0.22f, top + 0.1f, 0.16f});
  frame.Box({0.f, top + 0.12f, z}, {3.06f, 0.26f, 0.16f});
  engine::SceneObject* frameObject = templates.CreateChild(*look, "Frame");
  auto* frameRenderer = frameObject->AddComponent<engine::MeshRenderer>();
  frameRenderer->mesh = MeshKind::Custom;
  frameRenderer->customMesh = frame.Take();
  frameRenderer->material = {"ElevatorFrame", MaterialKind::Lit, {0.62f, 0.66f, 0.72f, 1.f}, {}};

  // The lamp over the doors and the light inside, both following the doors.
  engine::SceneObject* lamp = templates.CreateChild(*look, "Lamp");
  lamp->GetTransform().localPosition = {0.f, top + 0.5f, z - 0.02f};
  lamp->GetTransform().localScale = {0.9f, 0.26f, 0.08f};
  auto* lampRenderer = lamp->AddComponent<engine::MeshRenderer>();
  lampRenderer->mesh = MeshKind::Box;
  lampRenderer->material = {"ElevatorLamp", MaterialKind::Unlit, {1.f, 0.6f, 0.2f, 1.f}, {}};
  engine::SceneObject* inside = templates.CreateChild(*look, "CabinLight");
  inside->GetTransform().localPosition = {0.f, top * 0.7f, door.z + 0.2f};
  auto* light = inside->AddComponent<engine::Light>();
  light->type = engine::Light::Type::Point;
  light->color = {1.f, 0.93f, 0.75f, 1.f};
  light->range = 6.f;
  light->intensity = 0.f;
  auto* follow = look->AddComponent<DoorLight>();
  follow->closedX = door.x;
  follow->openDistance = std::abs(door.x) + left->localScale.x * 0.5f;
  return true;
}

}  // namespace lightfoot
