#include "staging/LookDresser.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/SceneObject.h"
#include "engine/TemplateStore.h"
#include "engine/Transform.h"
#include "engine/animation/ParticleEffect.h"
#include "engine/render/Light.h"
#include "engine/render/MeshData.h"
#include "engine/render/MeshRenderer.h"

#include "content/Configuration.h"
#include "look/AgentFigure.h"
#include "look/FloorShadows.h"
#include "look/LocationLook.h"
#include "look/LookEffects.h"
#include "look/MergedMesh.h"
#include "look/Shatter.h"
#include "objects/DestructibleFrags.h"
#include "objects/DestructibleObject.h"
#include "objects/Flamer.h"
#include "objects/SecurityCamera.h"
#include "objects/Skin.h"
#include "objects/Trigger.h"

namespace lightfoot {

namespace {

using engine::Color;
using engine::MaterialKind;
using engine::MeshData;
using engine::MeshKind;

using Merged = MergedMesh;

// The object stands at `origin`: the renderer sorts opaque meshes near to far by their objects'
// places, so a pattern placed just above the floor's centre is drawn before the floor and the
// floor's hidden pixels are never shaded.
engine::SceneObject* AddMesh(engine::TemplateStore& templates, engine::SceneObject& parent,
                             const char* name, Merged& merged, Color color, MaterialKind kind,
                             glm::vec3 origin, Color emission = Color::Clear()) {
  if (merged.Empty()) return nullptr;
  engine::SceneObject* object = templates.CreateChild(parent, name);
  object->GetTransform().localPosition = origin;
  auto* renderer = object->AddComponent<engine::MeshRenderer>();
  renderer->mesh = MeshKind::Custom;
  renderer->customMesh = merged.Take(origin);
  renderer->material = {name, kind, color, emission};
  return object;
}

engine::MeshRenderer* RendererAt(engine::SceneObject& root, const char* path) {
  engine::Transform* found = root.GetTransform().Find(path);
  return found ? found->GetObject().GetComponent<engine::MeshRenderer>() : nullptr;
}

engine::SceneObject* Part(engine::TemplateStore& templates, engine::SceneObject& parent,
                          const char* name, MeshKind mesh, glm::vec3 position, glm::vec3 scale,
                          Color color, MaterialKind kind) {
  engine::SceneObject* part = templates.CreateChild(parent, name);
  part->GetTransform().localPosition = position;
  part->GetTransform().localScale = scale;
  auto* renderer = part->AddComponent<engine::MeshRenderer>();
  renderer->mesh = mesh;
  renderer->material = {name, kind, color, Color::Clear()};
  return part;
}

// The corridor piece's measures: the lane templates' floor is 4.4 wide, its walls stand at
// x = +-2.3 (0.2 thick, 2.6 high); the piece runs along z over the floor's length.
struct LaneFrame {
  float zStart = 0.f, length = 63.86f;
  float halfWidth = 2.2f, wallHeight = 2.6f;
};

LaneFrame FrameOf(engine::SceneObject& lane) {
  LaneFrame frame;
  if (engine::Transform* floor = lane.GetTransform().Find("Floor")) {
    frame.length = floor->localScale.z;
    frame.zStart = floor->localPosition.z - frame.length * 0.5f;
    frame.halfWidth = floor->localScale.x * 0.5f;
  }
  if (engine::Transform* wall = lane.GetTransform().Find("wallLeft"))
    frame.wallHeight = wall->localScale.y;
  return frame;
}

// A flat shard (both faces, so it shows whichever way it turns) through `corners`, given
// around its centre in the pane's plane.
std::shared_ptr<const MeshData> ShardMesh(const std::vector<glm::vec2>& corners) {
  MeshData mesh;
  const auto count = static_cast<std::uint32_t>(corners.size());
  for (float facing : {-1.f, 1.f}) {
    const auto first = static_cast<std::uint32_t>(mesh.positions.size());
    for (const glm::vec2& corner : corners) {
      mesh.positions.emplace_back(corner.x, corner.y, 0.f);
      mesh.normals.emplace_back(0.f, 0.f, facing);
    }
    for (std::uint32_t i = 1; i + 1 < count; ++i) {
      if (facing < 0.f) {
        mesh.indices.insert(mesh.indices.end(), {first, first + i + 1, first + i});
      } else {
        mesh.indices.insert(mesh.indices.end(), {first, first + i, first + i + 1});
      }
    }
  }
  return std::make_shared<MeshData>(std::move(mesh));
}

// A unit box like MeshKind::Box whose four long faces are cut into `strips` along z: light and
// fog are worked out per vertex, so a corridor's floor and walls need vertices along their length.
std::shared_ptr<const MeshData> LongBox(int strips) {
  static std::map<int, std::shared_ptr<const MeshData>> made;
  if (auto it = made.find(strips); it != made.end()) return it->second;
  MeshData mesh;
  auto quad = [&mesh](glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 normal) {
    const auto first = static_cast<std::uint32_t>(mesh.positions.size());
    for (const glm::vec3& p : {a, b, c, d}) {
      mesh.positions.push_back(p);
      mesh.normals.push_back(normal);
    }
    mesh.indices.insert(mesh.indices.end(),
                        {first, first + 1, first + 2, first, first + 2, first + 3});
  };
  // Each long face: its outward normal and the edge across it, chosen so that (across, +z)
  // winds as the renderer's boxes do.
  const struct {
    glm::vec3 normal, across;
  } faces[] = {{{0.f, 1.f, 0.f}, {-1.f, 0.f, 0.f}},
               {{0.f, -1.f, 0.f}, {1.f, 0.f, 0.f}},
               {{1.f, 0.f, 0.f}, {0.f, 1.f, 0.f}},
               {{-1.f, 0.f, 0.f}, {0.f, -1.f, 0.f}}};
  const MeshData reference = MeshData::Make(MeshKind::Box);
  for (const auto& face : faces) {
    const glm::vec3 centre = face.normal * 0.5f;
    for (int i = 0; i < strips; ++i) {
      const float z0 = -0.5f + static_cast<float>(i) / static_cast<float>(strips);
      const float z1 = -0.5f + static_cast<float>(i + 1) / static_cast<float>(strips);
      const glm::vec3 lo = centre - face.across * 0.5f, hi = centre + face.across * 0.5f;
      quad(lo + glm::vec3{0.f, 0.f, z0}, hi + glm::vec3{0.f, 0.f, z0}, hi + glm::vec3{0.f, 0.f, z1},
           lo + glm::vec3{0.f, 0.f, z1}, face.normal);
    }
  }
  // The two ends as the plain box has them.
  for (size_t t = 0; t + 2 < reference.indices.size(); t += 3) {
    const glm::vec3 normal = reference.normals[reference.indices[t]];
    if (std::abs(normal.z) < 0.5f) continue;
    const auto first = static_cast<std::uint32_t>(mesh.positions.size());
    for (size_t k = 0; k < 3; ++k) {
      mesh.positions.push_back(reference.positions[reference.indices[t + k]]);
      mesh.normals.push_back(normal);
      mesh.indices.push_back(first + static_cast<std::uint32_t>(k));
    }
  }
  return made.emplace(strips, std::make_shared<MeshData>(std::move(mesh))).first->second;
}

// A fixed jitter per grid corner, so neighbouring shards share their edges.
float Jitter(int column, int row, int salt) {
  const float x = std::sin(static_cast<float>(column * 37 + row * 101 + salt) * 12.9898f);
  const float scaled = x * 43758.5453f;
  return scaled - std::floor(scaled) - 0.5f;
}

engine::SceneObject* AddPiece(engine::TemplateStore& templates, engine::SceneObject& frags,
                              glm::vec3 at, const engine::Material& material) {
  engine::SceneObject* piece = templates.CreateChild(frags, Shatter::PieceName);
  piece->GetTransform().localPosition = at;
  auto* renderer = piece->AddComponent<engine::MeshRenderer>();
  renderer->material = material;
  return piece;
}

// A pane of glass of size `size` (centred) as a cracked grid of panes; the rows the agent runs
// through split again into triangles.
void AddGlassShards(engine::TemplateStore& templates, engine::SceneObject& frags, glm::vec3 size,
                    const engine::Material& material) {
  const float w = size.x, h = size.y, left = -w * 0.5f, bottom = -h * 0.5f;
  const int columns = std::clamp(static_cast<int>(std::lround(w / 1.3f)), 2, 5);
  constexpr int Rows = 4;
  const float cw = w / static_cast<float>(columns), ch = h / Rows;
  auto corner = [&](int c, int r) {
    const bool edgeX = c == 0 || c == columns, edgeY = r == 0 || r == Rows;
    return glm::vec2{
        left + cw * (static_cast<float>(c) + (edgeX ? 0.f : 0.5f * Jitter(c, r, 1))),
        bottom + ch * (static_cast<float>(r) + (edgeY ? 0.f : 0.4f * Jitter(c, r, 2)))};
  };
  for (int r = 0; r < Rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      const glm::vec2 a = corner(c, r), b = corner(c + 1, r), d = corner(c + 1, r + 1),
                      e = corner(c, r + 1);
      std::vector<std::vector<glm::vec2>> shards;
      if (r < 2) {
        const bool flip = (c + r) % 2 == 1;
        shards = flip ? std::vector<std::vector<glm::vec2>>{{a, b, d}, {a, d, e}}
                      : std::vector<std::vector<glm::vec2>>{{a, b, e}, {b, d, e}};
      } else {
        shards = {{a, b, d, e}};
      }
      for (std::vector<glm::vec2>& shard : shards) {
        glm::vec2 centre{0.f};
        for (const glm::vec2& p : shard) centre += p;
        centre /= static_cast<float>(shard.size());
        for (glm::vec2& p : shard) p = (p - centre) * 0.94f;  // hairline cracks between
        engine::SceneObject* piece =
            AddPiece(templates, frags, {centre.x, centre.y, 0.f}, material);
        auto* renderer = piece->GetComponent<engine::MeshRenderer>();
        renderer->mesh = MeshKind::Custom;
        renderer->customMesh = ShardMesh(shard);
      }
    }
  }
}

// A wall of size `size` (centred): bricks where the agent breaks through, big slabs above the
// camera's view.
void AddWallBricks(engine::TemplateStore& templates, engine::SceneObject& frags, glm::vec3 size,
                   const engine::Material& material) {
  const float w = size.x, h = size.y, left = -w * 0.5f, bottom = -h * 0.5f;
  const int columns = std::clamp(static_cast<int>(std::lround(w / 1.f)), 2, 6);
  const float cw = w / static_cast<float>(columns);
  const float brick = std::min(0.8f, h / 6.f);
  struct Row {
    float y0, y1;
    int split;
  };
  const Row rows[] = {{0.f, brick, 1},
                      {brick, 2.f * brick, 1},
                      {2.f * brick, 3.f * brick, 1},
                      {3.f * brick, 3.f * brick + (h - 3.f * brick) * 0.5f, 2},
                      {3.f * brick + (h - 3.f * brick) * 0.5f, h, 2}};
  int rowIndex = 0;
  for (const Row& row : rows) {
    const float offset = rowIndex++ % 2 == 1 ? cw * 0.5f : 0.f;
    for (float x = left - offset; x < left + w - 1e-3f; x += cw * static_cast<float>(row.split)) {
      const float x0 = std::max(x, left),
                  x1 = std::min(x + cw * static_cast<float>(row.split), left + w);
      if (x1 - x0 < 0.05f) continue;
      engine::SceneObject* piece = AddPiece(
          templates, frags, {(x0 + x1) * 0.5f, bottom + (row.y0 + row.y1) * 0.5f, 0.f}, material);
      piece->GetComponent<engine::MeshRenderer>()->mesh = MeshKind::Box;
      piece->GetTransform().localScale = {(x1 - x0) * 0.96f, (row.y1 - row.y0) * 0.94f, size.z};
    }
  }
}

// The floor takes the location's colour; the pattern lies just above it. Broad tiles rather than
// thin lines: the floor between them shows as the lines.
void AddFloorPattern(engine::TemplateStore& templates, engine::SceneObject& lane,
                     engine::SceneObject& dressing, const LaneFrame& f, const LocationLook& look) {
  const float w = f.halfWidth, z0 = f.zStart, len = f.length;
  if (engine::MeshRenderer* floor = RendererAt(lane, "Floor")) floor->material.color = look.floor;
  Merged pattern;
  // High enough above the floor that the depth buffer tells them apart far down the corridor.
  constexpr float PatternLift = 0.015f;
  switch (look.pattern) {
    case LocationLook::FloorPattern::Stripes:
      for (float z = z0 + 1.f; z + 1.5f < z0 + len; z += 5.f)
        for (float x : {-0.8f, 0.8f})
          pattern.Add(MeshKind::Plane, {x, PatternLift, z + 0.75f}, {0.09f, 1.f, 1.8f});
      break;
    case LocationLook::FloorPattern::Tiles: {
      constexpr float Cell = 1.1f;
      int row = 0;
      for (float z = z0; z + Cell * 0.5f < z0 + len; z += Cell, ++row)
        for (int column = row % 2; column < 4; column += 2)
          pattern.Add(
              MeshKind::Plane,
              {-w + Cell * (static_cast<float>(column) + 0.5f), PatternLift, z + Cell * 0.5f},
              {Cell, 1.f, Cell});
      break;
    }
    case LocationLook::FloorPattern::Grid: {
      constexpr float Cell = 1.4f, Gap = 0.07f;
      for (float z = z0; z + Cell * 0.5f < z0 + len; z += Cell)
        for (int column = 0; column < 3; ++column)
          pattern.Add(
              MeshKind::Plane,
              {(static_cast<float>(column) - 1.f) * (w * 2.f / 3.f), PatternLift, z + Cell * 0.5f},
              {w * 2.f / 3.f - Gap, 1.f, Cell - Gap});
      break;
    }
  }
  const glm::vec3 middle{0.f, 0.f, z0 + len * 0.5f};
  AddMesh(
      templates, dressing, "FloorPattern", pattern, look.floorPattern, MaterialKind::Lit,
      middle + glm::vec3{0.f, 0.02f, 0.f},
      {look.floorPattern.r * 0.35f, look.floorPattern.g * 0.35f, look.floorPattern.b * 0.35f, 0.f});
}

// Panels on the walls: the walls take the panel colour and short glowing seams mark them out.
// Nothing long and thin runs along the corridor: the software renderer pays for every block of
// pixels such a sliver crosses, which costs more than whole walls.
void AddWallPanels(engine::TemplateStore& templates, engine::SceneObject& lane,
                   engine::SceneObject& dressing, const LaneFrame& f, const LocationLook& look) {
  const float w = f.halfWidth, h = f.wallHeight, z0 = f.zStart, len = f.length;
  for (const char* wall : {"wallLeft", "wallRight"})
    if (engine::MeshRenderer* renderer = RendererAt(lane, wall))
      renderer->material.color = look.wallPanel;
  constexpr float Panel = 4.f;
  Merged trims;
  for (float side : {-1.f, 1.f}) {
    for (float z = z0; z < z0 + len - 0.01f; z += Panel)
      // A quad facing into the corridor (the quad faces -z; turned to face -x or +x).
      trims.Add(MeshKind::Quad, {side * (w - 0.005f), h * 0.45f, z}, {0.05f, h * 0.7f, 1.f},
                glm::rotate(glm::mat4(1.f), glm::radians(side * 90.f), {0.f, 1.f, 0.f}));
  }
  const glm::vec3 middle{0.f, 0.f, z0 + len * 0.5f};
  AddMesh(templates, dressing, "WallTrim", trims, look.wallTrim, MaterialKind::Unlit,
          middle + glm::vec3{0.f, h * 0.5f, 0.f});
}

// Ceiling beams across the corridor above the camera's height on posts over the walls, with
// lamps under them; flat cabinets and vents on the walls now and then, clear of the lanes.
void AddCeilingAndProps(engine::TemplateStore& templates, engine::SceneObject& dressing,
                        const LaneFrame& f, const LocationLook& look) {
  const float w = f.halfWidth, h = f.wallHeight, z0 = f.zStart, len = f.length;
  constexpr float BeamHeight = 5.4f, BeamEvery = 16.f;
  Merged beams, lamps, props;
  for (float z = z0 + 4.f; z < z0 + len; z += BeamEvery) {
    beams.Box({0.f, BeamHeight, z}, {2.f * w + 0.6f, 0.16f, 0.3f});
    for (float side : {-1.f, 1.f})
      beams.Box({side * (w + 0.1f), (h + BeamHeight) * 0.5f, z}, {0.18f, BeamHeight - h, 0.22f});
    // Two short lamps near the walls rather than one bar across: from the game camera a bar
    // in the middle read as part of the HUD above it.
    for (float side : {-1.f, 1.f})
      lamps.Box({side * (w - 0.45f), BeamHeight - 0.12f, z}, {0.5f, 0.06f, 0.16f});
  }
  for (float side : {-1.f, 1.f}) {
    for (float z = z0 + 5.f + (side > 0 ? 8.f : 0.f); z < z0 + len - 1.f; z += 16.f)
      props.Box({side * (w - 0.03f), 0.95f, z}, {0.06f, 0.7f, 0.55f});
    for (float z = z0 + 9.f + (side > 0 ? 4.f : 0.f); z < z0 + len - 1.f; z += 16.f)
      props.Box({side * (w - 0.025f), 1.9f, z}, {0.05f, 0.35f, 0.9f});
  }
  const glm::vec3 middle{0.f, 0.f, z0 + len * 0.5f};
  AddMesh(templates, dressing, "CeilingBeams", beams, look.beam, MaterialKind::Lit,
          middle + glm::vec3{0.f, BeamHeight, 0.f});
  AddMesh(templates, dressing, "CeilingLights", lamps, look.lamp, MaterialKind::Unlit,
          middle + glm::vec3{0.f, BeamHeight, 0.f});
  AddMesh(templates, dressing, "Props", props, look.prop, MaterialKind::Lit,
          middle + glm::vec3{0.f, h * 0.5f, 0.f});
}

// A security camera's view area, which the camera builds from its four nodes and draws: a
// bright additive edge round it, and a slow breath of its alpha.
void RimViewArea(SecurityCamera& camera, engine::TemplateStore& templates) {
  if (camera.nodes.size() != 4 || camera.GetTransform().Find("ViewEdge")) return;
  std::array<glm::vec3, 4> corners{};
  bool complete = true;
  for (size_t i = 0; i < 4; ++i) {
    const engine::Transform* node = camera.nodes[i].Get();
    complete = complete && node;
    if (node) corners[i] = {node->localPosition.x, node->localPosition.y, 0.f};
  }
  if (!complete) return;
  Merged edge;
  for (size_t i = 0; i < 4; ++i) {
    const glm::vec3 a = corners[i], b = corners[(i + 1) % 4];
    const glm::vec3 along = b - a;
    const float length = glm::length(along);
    if (length < 1e-3f) continue;
    const float angle = std::atan2(along.y, along.x);
    edge.Add(MeshKind::Box, (a + b) * 0.5f, {length + 0.12f, 0.12f, 0.12f},
             glm::rotate(glm::mat4(1.f), angle, {0.f, 0.f, 1.f}));
  }
  AddMesh(templates, camera.GetObject(), "ViewEdge", edge, {1.f, 0.23f, 0.83f, 0.7f},
          MaterialKind::Additive, glm::vec3{0.f});
  Pulse* pulse = camera.GetObject().AddComponent<Pulse>();
  pulse->low = 0.26f;
  pulse->high = 0.42f;
}

}  // namespace

bool LookDresser::DressBreakable(engine::SceneObject& breakable, engine::TemplateStore& templates) {
  auto* destructible = breakable.GetComponent<DestructibleObject>();
  auto* frags = breakable.GetComponentInChildren<DestructibleFrags>(true);
  if (!destructible || !frags || frags->GetComponent<Shatter>()) return false;
  const engine::MeshRenderer* solid = destructible->solid.Get();
  if (!solid) solid = RendererAt(breakable, "Solid");
  const Trigger* trigger = breakable.GetComponentInChildren<Trigger>(true);
  if (!solid || !trigger) return false;
  const bool glass = trigger->type == Trigger::Type::Glass;

  // The pieces are made in world units: the fragments object is set to stand at scale 1.
  engine::Transform& fragsTransform = frags->GetTransform();
  const glm::vec3 size = breakable.GetTransform().LossyScale();
  if (size.x < 1e-3f || size.y < 1e-3f || size.z < 1e-3f) return false;
  fragsTransform.localScale = glm::vec3{1.f} / size;
  for (engine::Transform* old : fragsTransform.Children())
    if (auto* renderer = old->GetObject().GetComponent<engine::MeshRenderer>())
      renderer->mesh = MeshKind::None;

  const engine::Material material = solid->material;
  if (glass) {
    AddGlassShards(templates, frags->GetObject(), size, material);
  } else {
    AddWallBricks(templates, frags->GetObject(), size, material);
  }
  frags->Setup();
  frags->GetObject().AddComponent<Shatter>()->kind =
      glass ? Shatter::Kind::Glass : Shatter::Kind::Wall;
  return true;
}

void LookDresser::DressLane(engine::SceneObject& lane, engine::TemplateStore& templates,
                            const LocationLook& look) {
  if (lane.GetTransform().Find("Dressing")) return;
  const LaneFrame frame = FrameOf(lane);
  engine::SceneObject* dressing = templates.CreateChild(lane, "Dressing");

  // The lane's long boxes (floor, walls, stripe) get vertices along their length.
  for (engine::Transform* child : lane.GetTransform().Children()) {
    auto* renderer = child->GetObject().GetComponent<engine::MeshRenderer>();
    if (!renderer || renderer->mesh != MeshKind::Box || child->localScale.z < 8.f) continue;
    renderer->mesh = MeshKind::Custom;
    renderer->customMesh = LongBox(static_cast<int>(std::ceil(child->localScale.z / 4.f)));
  }
  AddFloorPattern(templates, lane, *dressing, frame, look);
  AddWallPanels(templates, lane, *dressing, frame, look);
  AddCeilingAndProps(templates, *dressing, frame, look);
}

void LookDresser::DressObstacle(engine::SceneObject& obstacle, engine::TemplateStore& templates) {
  for (DestructibleObject* breakable : obstacle.GetComponentsInChildren<DestructibleObject>(true))
    DressBreakable(breakable->GetObject(), templates);
  if (obstacle.GetComponent<LaserGlow>()) return;
  // Laser beams: any additive mesh whose object kills by laser.
  for (engine::MeshRenderer* beam : obstacle.GetComponentsInChildren<engine::MeshRenderer>(true)) {
    engine::SceneObject& object = beam->GetObject();
    const Trigger* trigger = object.GetComponent<Trigger>();
    if (!trigger || trigger->type != Trigger::Type::Laser ||
        beam->material.kind != MaterialKind::Additive || object.GetComponent<LaserGlow>())
      continue;
    const glm::vec3 scale = object.GetTransform().localScale;
    const glm::vec3 inverse{1.f / std::max(scale.x, 1e-3f), 1.f / std::max(scale.y, 1e-3f),
                            1.f / std::max(scale.z, 1e-3f)};
    // The soft halo (a camera-facing quad a few beams thick) and a hot white core.
    Part(templates, object, "Glow", MeshKind::Quad, {0.f, 0.f, -0.6f}, {1.f, 4.5f, 1.f},
         {1.f, 0.2f, 0.2f, 0.32f}, MaterialKind::Additive);
    Part(templates, object, "Core", MeshKind::Box, glm::vec3{0.f}, {1.f, 0.35f, 1.2f},
         {1.f, 0.9f, 0.85f, 0.55f}, MaterialKind::Additive);
    // The emitters at both ends, kept their own size whatever the beam's scale.
    for (float end : {-0.5f, 0.5f}) {
      Part(templates, object, "Emitter", MeshKind::Box, {end, 0.f, 0.f},
           glm::vec3{0.3f, 0.36f, 0.36f} * inverse, {0.16f, 0.17f, 0.2f, 1.f}, MaterialKind::Lit);
      Part(templates, object, "Lens", MeshKind::Sphere, {end * 0.985f, 0.f, -0.2f * inverse.z},
           glm::vec3{0.18f} * inverse, {1.f, 0.2f, 0.2f, 1.f}, MaterialKind::Unlit);
    }
    object.AddComponent<LaserGlow>();
  }
  // Under each beam a glow on the floor, so its height reads at a glance.
  if (!obstacle.GetComponentsInChildren<LaserGlow>(true).empty() &&
      !obstacle.GetComponent<BeamFloorGlow>())
    obstacle.AddComponent<BeamFloorGlow>();
  // Security cameras: the view area the camera builds is what is drawn (its own material);
  // the look rims it with a bright additive edge and lets it breathe.
  for (SecurityCamera* camera : obstacle.GetComponentsInChildren<SecurityCamera>(true))
    RimViewArea(*camera, templates);
  // Flames burn from a yellow-white core out to deep red.
  for (Flamer* flamer : obstacle.GetComponentsInChildren<Flamer>(true)) {
    for (engine::ParticleEffect* flame :
         flamer->GetObject().GetComponentsInChildren<engine::ParticleEffect>(true)) {
      flame->color = {1.f, 0.82f, 0.4f, 1.f};
      flame->endColor = {0.95f, 0.18f, 0.04f, 0.85f};
      flame->colorOverLife = true;
    }
  }
  // Flame throwers: one warm light per obstacle, at the nozzles' height.
  if (!obstacle.GetComponentsInChildren<Flamer>(true).empty() &&
      !obstacle.GetTransform().Find("FlameLight")) {
    engine::SceneObject* lightObject = templates.CreateChild(obstacle, "FlameLight");
    lightObject->GetTransform().localPosition = {0.f, 2.f, -1.f};
    auto* light = lightObject->AddComponent<engine::Light>();
    light->type = engine::Light::Type::Point;
    light->color = {1.f, 0.55f, 0.2f, 1.f};
    light->range = 7.f;
    light->intensity = 0.f;
    lightObject->AddComponent<FlameLight>();
  }
}

void LookDresser::DressTemplates(engine::TemplateStore& templates, const Configuration& config) {
  // Lanes by the first location that uses them.
  std::map<std::string, std::string> laneLocation;
  for (const Configuration::Location& location : config.locations)
    laneLocation.emplace(location.lane.path, location.id);
  for (const std::string& path : templates.List("")) {
    engine::SceneObject* root = templates.Get(path);
    if (!root) continue;
    if (root->GetComponent<Skin>()) {
      AgentFigure::Dress(*root, templates);
      continue;
    }
    if (auto lane = laneLocation.find(path); lane != laneLocation.end()) {
      const engine::MeshRenderer* floor = RendererAt(*root, "Floor");
      const engine::MeshRenderer* wall = RendererAt(*root, "wallLeft");
      DressLane(*root, templates,
                LocationLook::For(lane->second,
                                  floor ? floor->FinalColor() : Color{0.2f, 0.2f, 0.22f, 1.f},
                                  wall ? wall->FinalColor() : Color{0.35f, 0.37f, 0.42f, 1.f}));
      continue;
    }
    if (DressPickup(*root, templates)) continue;
    DressObstacle(*root, templates);
  }
}

}  // namespace lightfoot
