#include "look/AgentFigure.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>

#include <glm/common.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/SceneObject.h"
#include "engine/TemplateStore.h"
#include "engine/Time.h"
#include "engine/animation/Animator.h"
#include "engine/animation/ParticleEffect.h"
#include "engine/render/MeshRenderer.h"

#include "look/AgentLook.h"
#include "look/CapeMesh.h"
#include "look/MergedMesh.h"
#include "look/ReducedMotion.h"

namespace lightfoot {

namespace {

using engine::Color;
using engine::MeshKind;

// Back creates the hinge under this name and OnStart looks it up below the torso, so both must use
// the same constant.
constexpr const char* CapeHingeName = "Cape";

// Paths from the figure object, matching the names Build, Arm and Leg give their joints. OnStart
// indexes this array up to JointCount, so that count must not exceed the entries here, and a path
// that finds nothing switches off blending for the whole figure.
constexpr std::array<const char*, 11> JointPaths = {
    "Hips",
    "Hips/Torso",
    "Hips/Torso/Neck",
    "Hips/Torso/ShoulderL",
    "Hips/Torso/ShoulderL/ElbowL",
    "Hips/Torso/ShoulderR",
    "Hips/Torso/ShoulderR/ElbowR",
    "Hips/HipL",
    "Hips/HipL/KneeL",
    "Hips/HipR",
    "Hips/HipR/KneeR",
};

// Builds the figure's objects in a template.
class Builder {
 public:
  // Keeps references to both arguments, so the store and the look must outlive the builder.
  Builder(engine::TemplateStore& templates, const AgentLook& look)
      : templates_(templates), look_(look) {}

  // A joint is an empty, unscaled object at the pivot of a limb. Keeping scale off joints means
  // that turning one swings its children without shearing them, and child offsets stay in the
  // figure's units.
  engine::SceneObject* Joint(engine::SceneObject& parent, const char* name, glm::vec3 position) {
    engine::SceneObject* joint = templates_.CreateChild(parent, name);
    joint->GetTransform().localPosition = position;
    return joint;
  }
  // A part is a scaled leaf that draws one mesh. Hang further objects on the joint and not on a
  // part, because they would inherit the part's uneven scale.
  engine::SceneObject* Part(engine::SceneObject& parent, const char* name, MeshKind mesh,
                            glm::vec3 position, glm::vec3 scale, Color color,
                            glm::vec3 euler = glm::vec3{0.f},
                            engine::MaterialKind kind = engine::MaterialKind::Lit) {
    engine::SceneObject* part = templates_.CreateChild(parent, name);
    part->GetTransform().localPosition = position;
    part->GetTransform().localScale = scale;
    if (euler != glm::vec3{0.f}) part->GetTransform().SetLocalEulerAngles(euler);
    auto* renderer = part->AddComponent<engine::MeshRenderer>();
    renderer->mesh = mesh;
    // Round kinds are swapped for the shared coarse mesh; a kind LowPoly has no mesh for, such as
    // Box, keeps the engine's built-in one.
    if (std::shared_ptr<const engine::MeshData> low = LowPoly(mesh)) {
      renderer->mesh = MeshKind::Custom;
      renderer->customMesh = std::move(low);
    }
    renderer->material = {name, kind, color, Color::Clear()};
    return part;
  }

  // A part with a mesh made for it.
  void Sheet(engine::SceneObject& parent, const char* name,
             std::shared_ptr<const engine::MeshData> mesh, Color color, glm::vec3 position) {
    engine::SceneObject* part = templates_.CreateChild(parent, name);
    part->GetTransform().localPosition = position;
    auto* renderer = part->AddComponent<engine::MeshRenderer>();
    renderer->mesh = MeshKind::Custom;
    renderer->customMesh = std::move(mesh);
    renderer->material = {name, engine::MaterialKind::Lit, color, Color::Clear()};
  }

  // The figure's small round parts need few triangles; one shared mesh per kind.
  static std::shared_ptr<const engine::MeshData> LowPoly(MeshKind kind) {
    // Filled on the first call and kept for the life of the program, so every figure built later
    // shares these meshes instead of making its own.
    static const std::map<MeshKind, std::shared_ptr<const engine::MeshData>> meshes = [] {
      std::map<MeshKind, std::shared_ptr<const engine::MeshData>> made;
      for (MeshKind round :
           {MeshKind::Capsule, MeshKind::Sphere, MeshKind::Cylinder, MeshKind::Cone})
        made.emplace(round,
                     std::make_shared<engine::MeshData>(engine::MeshData::MakeRound(round, 8, 3)));
      return made;
    }();
    // Null tells Part that there is no coarse version and the built-in mesh stays.
    auto it = meshes.find(kind);
    return it == meshes.end() ? nullptr : it->second;
  }

  void Arm(engine::SceneObject& torso, bool left) {
    const float side = left ? -1.f : 1.f;
    engine::SceneObject* shoulder =
        Joint(torso, left ? "ShoulderL" : "ShoulderR", {side * 0.31f, 0.52f, 0.f});
    Part(*shoulder, "UpperArm", MeshKind::Capsule, {0.f, -0.15f, 0.f}, {0.13f, 0.16f, 0.13f},
         look_.suitColor);
    engine::SceneObject* elbow = Joint(*shoulder, left ? "ElbowL" : "ElbowR", {0.f, -0.3f, 0.f});
    Part(*elbow, "Forearm", MeshKind::Capsule, {0.f, -0.13f, 0.f}, {0.11f, 0.14f, 0.11f},
         look_.suitColor);
    // A mitten with its thumb forward, so a hand reads as a hand, not a ball.
    MergedMesh hand;
    hand.Box({0.f, 0.f, 0.f}, {0.085f, 0.12f, 0.06f});
    hand.Box({-side * 0.015f, -0.07f, 0.f}, {0.06f, 0.05f, 0.05f});
    hand.Add(MeshKind::Box, {side * 0.02f, 0.005f, 0.045f}, {0.03f, 0.07f, 0.03f},
             glm::rotate(glm::mat4(1.f), glm::radians(side * -20.f), {0.f, 0.f, 1.f}));
    Sheet(*elbow, "Hand", hand.Take(), look_.skinColor, {0.f, -0.3f, 0.f});
  }

  void Leg(engine::SceneObject& hips, bool left) {
    const float side = left ? -1.f : 1.f;
    // Hip and knee offsets add up to the standing height: the hip is at 0.95, the knee 0.44 lower
    // at 0.51, and the centre of the foot 0.45 below that at 0.06. Changing one length means
    // changing the height of the hips in Build too, or the feet float or sink.
    engine::SceneObject* hip = Joint(hips, left ? "HipL" : "HipR", {side * 0.12f, 0.f, 0.f});
    Part(*hip, "Thigh", MeshKind::Capsule, {0.f, -0.22f, 0.f}, {0.17f, 0.23f, 0.17f},
         look_.suitColor);
    engine::SceneObject* knee = Joint(*hip, left ? "KneeL" : "KneeR", {0.f, -0.44f, 0.f});
    Part(*knee, "Shin", MeshKind::Capsule, {0.f, -0.2f, 0.f}, {0.14f, 0.22f, 0.14f},
         look_.suitColor);
    // The foot is pushed towards positive z, the way the figure faces.
    Part(*knee, "Foot", MeshKind::Box, {0.f, -0.45f, 0.05f}, {0.14f, 0.09f, 0.28f},
         look_.accentColor);
  }

  void Head(engine::SceneObject& neck) {
    const Color& a = look_.accessoryColor;
    Part(neck, "NeckMesh", MeshKind::Cylinder, {0.f, 0.04f, 0.f}, {0.12f, 0.05f, 0.12f},
         look_.skinColor);
    const bool fullMask = look_.mask == "ninja" || look_.mask == "full";
    Part(neck, "HeadMesh", MeshKind::Sphere, {0.f, 0.2f, 0.f}, {0.3f, 0.34f, 0.31f},
         fullMask ? a : look_.skinColor);
    if (!fullMask) Face(neck, look_.glasses.empty() || look_.glasses == "none");
    if (look_.mask == "ninja") {
      // The eye slit in skin colour, and the knot's tails at the back.
      Part(neck, "EyeSlit", MeshKind::Box, {0.f, 0.23f, 0.13f}, {0.22f, 0.05f, 0.06f},
           look_.skinColor);
      Part(neck, "MaskTail", MeshKind::Box, {0.05f, 0.16f, -0.18f}, {0.05f, 0.2f, 0.02f}, a,
           {20.f, 0.f, 15.f});
    } else if (look_.mask == "eyes") {
      Part(neck, "EyeMask", MeshKind::Box, {0.f, 0.23f, 0.f}, {0.32f, 0.08f, 0.33f}, a);
      Part(neck, "MaskTail", MeshKind::Box, {0.04f, 0.18f, -0.18f}, {0.04f, 0.16f, 0.02f}, a,
           {25.f, 0.f, 12.f});
    }
    if (!fullMask) {
      if (look_.hair == "long") {
        Part(neck, "Hair", MeshKind::Sphere, {0.f, 0.26f, -0.02f}, {0.33f, 0.28f, 0.34f},
             look_.hairColor);
        // Rounded, so from behind it reads as hair falling to the neck, not a board.
        Part(neck, "HairBack", MeshKind::Capsule, {0.f, 0.12f, -0.09f}, {0.25f, 0.16f, 0.14f},
             look_.hairColor, {-10.f, 0.f, 0.f});
      } else if (look_.hair == "spiky") {
        Part(neck, "Hair", MeshKind::Sphere, {0.f, 0.26f, -0.02f}, {0.32f, 0.25f, 0.33f},
             look_.hairColor);
        for (int i = 0; i < 3; ++i) {
          const float x = (static_cast<float>(i) - 1.f) * 0.09f;
          Part(neck, "Spike", MeshKind::Cone, {x, 0.42f, -0.03f}, {0.08f, 0.07f, 0.08f},
               look_.hairColor, {-15.f, 0.f, -x * 200.f});
        }
      } else if (look_.hair != "none") {
        Part(neck, "Hair", MeshKind::Sphere, {0.f, 0.27f, -0.025f}, {0.32f, 0.26f, 0.33f},
             look_.hairColor);
      }
    }
    if (look_.glasses == "shades" || look_.glasses == "goggles") {
      const bool goggles = look_.glasses == "goggles";
      Part(neck, "Glasses", MeshKind::Box, {0.f, 0.23f, 0.14f},
           {0.28f, goggles ? 0.09f : 0.06f, 0.05f}, a);
      Part(neck, "Strap", MeshKind::Box, {0.f, 0.23f, 0.f}, {0.315f, 0.035f, 0.32f}, a);
    } else if (look_.glasses == "visor") {
      // A glowing visor band around the head, seen from behind as a bright line.
      Part(neck, "Visor", MeshKind::Box, {0.f, 0.23f, 0.01f}, {0.32f, 0.06f, 0.33f}, a, {},
           engine::MaterialKind::Unlit);
    }
    if (look_.hat == "fedora") {
      Part(neck, "Brim", MeshKind::Cylinder, {0.f, 0.35f, 0.f}, {0.5f, 0.012f, 0.5f}, a);
      Part(neck, "Crown", MeshKind::Cylinder, {0.f, 0.43f, 0.f}, {0.31f, 0.08f, 0.31f}, a);
      Part(neck, "Band", MeshKind::Cylinder, {0.f, 0.38f, 0.f}, {0.315f, 0.02f, 0.315f},
           look_.accentColor);
    } else if (look_.hat == "cap") {
      Part(neck, "Cap", MeshKind::Sphere, {0.f, 0.3f, -0.01f}, {0.33f, 0.22f, 0.34f}, a);
      Part(neck, "Peak", MeshKind::Box, {0.f, 0.33f, 0.2f}, {0.26f, 0.02f, 0.16f}, a);
    } else if (look_.hat == "beanie") {
      Part(neck, "Beanie", MeshKind::Sphere, {0.f, 0.3f, -0.01f}, {0.34f, 0.28f, 0.35f}, a);
      Part(neck, "Bobble", MeshKind::Sphere, {0.f, 0.46f, -0.02f}, {0.09f, 0.09f, 0.09f},
           look_.accentColor);
    } else if (look_.hat == "helmet") {
      Part(neck, "Helmet", MeshKind::Sphere, {0.f, 0.24f, -0.01f}, {0.37f, 0.38f, 0.38f}, a);
    }
  }

  // Eyes, brows and a small mouth on the front of the head (+z): the face shows when the agent
  // turns, in the skins' previews and on the victory pose. Glasses cover the eyes.
  void Face(engine::SceneObject& neck, bool eyes) {
    MergedMesh features;
    for (float x : {-0.065f, 0.065f}) {
      if (eyes) features.Box({x, 0.225f, 0.142f}, {0.045f, 0.06f, 0.03f});
      features.Add(
          MeshKind::Box, {x, 0.29f, 0.138f}, {0.085f, 0.022f, 0.03f},
          glm::rotate(glm::mat4(1.f), glm::radians(x > 0.f ? -8.f : 8.f), {0.f, 0.f, 1.f}));
    }
    features.Box({0.f, 0.135f, 0.14f}, {0.07f, 0.018f, 0.03f});
    Sheet(neck, "Face", features.Take(), {0.08f, 0.07f, 0.09f, 1.f}, glm::vec3{0.f});
  }

  // Backpack and cape are checked separately, so a look may carry both, and both use the accessory
  // colour.
  void Back(engine::SceneObject& torso) {
    const Color& a = look_.accessoryColor;
    if (look_.backpack == "pack") {
      Part(torso, "Backpack", MeshKind::Box, {0.f, 0.3f, -0.21f}, {0.36f, 0.42f, 0.16f}, a);
      Part(torso, "Flap", MeshKind::Box, {0.f, 0.45f, -0.295f}, {0.3f, 0.14f, 0.02f},
           look_.accentColor);
      // Straps over the shoulders, so the pack reads as worn rather than stuck on.
      for (float x : {-0.13f, 0.13f})
        Part(torso, "PackStrap", MeshKind::Box, {x, 0.585f, -0.01f}, {0.06f, 0.02f, 0.3f},
             look_.accentColor);
    } else if (look_.backpack == "jetpack") {
      for (float x : {-0.1f, 0.1f}) {
        Part(torso, "Tank", MeshKind::Cylinder, {x, 0.3f, -0.22f}, {0.15f, 0.2f, 0.15f}, a);
        // Turned upside down to point below the tank, and unlit so its orange looks the same in
        // shadow.
        Part(torso, "Nozzle", MeshKind::Cone, {x, 0.05f, -0.22f}, {0.11f, 0.06f, 0.11f},
             {1.f, 0.6f, 0.2f, 1.f}, {180.f, 0.f, 0.f}, engine::MaterialKind::Unlit);
      }
    }
    if (look_.cape == "short" || look_.cape == "long") {
      // A shaped sheet off the back, parted down the spine: a box here read as a slab over
      // the whole torso from the cameras behind the agent.
      const CapeMesh::Shape shape = look_.cape == "long" ? CapeMesh::Long() : CapeMesh::Short();
      // It swings from a hinge at its upper edge (see AgentFigure::SwingCape).
      const glm::vec3 hinge{0.f, shape.top, shape.back};
      // The hinge is not among JointPaths, so the blend in OnEndOfFrame leaves it alone and
      // SwingCape is what turns it.
      engine::SceneObject* swing = Joint(torso, CapeHingeName, hinge);
      // The offset of minus the hinge cancels the hinge's own position, so at zero swing the cloth
      // lies where its mesh coordinates put it in the torso's space. A renderer part has one
      // colour, hence two sheets that meet at HemStart; both hang from the hinge and swing as one.
      Sheet(*swing, "Cloth", CapeMesh::Make(shape, 0.f, CapeMesh::HemStart), a, -hinge);
      Sheet(*swing, "Hem", CapeMesh::Make(shape, CapeMesh::HemStart, 1.f), look_.accentColor,
            -hinge);
      // The collar it hangs from, across the shoulders behind the neck.
      Part(torso, "Collar", MeshKind::Capsule, {0.f, shape.top + 0.01f, shape.back + 0.03f},
           {0.07f, 0.22f, 0.07f}, a, {0.f, 0.f, 90.f});
    }
  }

  void Build(engine::SceneObject& root) {
    // The figure hangs from the skin root and not from "Geometry/Whole", because it must stay
    // visible in deaths that switch Whole off. FollowGeometry makes up for the parent it lacks.
    engine::SceneObject* figure = templates_.CreateChild(root, "Figure");
    engine::SceneObject* hips = Joint(*figure, "Hips", {0.f, 0.95f, 0.f});
    Part(*hips, "Pelvis", MeshKind::Box, {0.f, 0.02f, 0.f}, {0.42f, 0.2f, 0.26f}, look_.suitColor);
    Part(*hips, "Belt", MeshKind::Box, {0.f, 0.12f, 0.f}, {0.44f, 0.06f, 0.28f}, look_.accentColor);
    engine::SceneObject* torso = Joint(*hips, "Torso", {0.f, 0.1f, 0.f});
    Part(*torso, "Chest", MeshKind::Box, {0.f, 0.3f, 0.f}, {0.46f, 0.46f, 0.26f}, look_.suitColor);
    Part(*torso, "Shoulders", MeshKind::Box, {0.f, 0.52f, 0.f}, {0.58f, 0.12f, 0.27f},
         look_.suitColor);
    Back(*torso);
    // The neck lands at 1.65 above the figure's origin (0.95 + 0.1 + 0.6), which puts the centre
    // of the head at 1.85.
    Head(*Joint(*torso, "Neck", {0.f, 0.6f, 0.f}));
    Arm(*torso, true);
    Arm(*torso, false);
    Leg(*hips, true);
    Leg(*hips, false);
    // The light of a camera's capture, shown by the camera death's move only.
    engine::SceneObject* spot =
        Part(*figure, "Spotlight", MeshKind::Cone, {0.f, 2.1f, 0.f}, {1.7f, 2.1f, 1.7f},
             {1.f, 0.95f, 0.7f, 0.28f}, {}, engine::MaterialKind::Additive);
    // Starts hidden, so a figure that plays no capture never shows the cone.
    spot->SetActive(false);
    // Embers rising from a scorched agent, started by the flame death's look.
    engine::SceneObject* embers = templates_.CreateChild(*figure, "Embers");
    embers->GetTransform().localPosition = {0.f, 0.9f, 0.f};
    auto* effect = embers->AddComponent<engine::ParticleEffect>();
    effect->duration = 1.6f;
    effect->rate = 28.f;
    effect->burst = 10;
    effect->maxParticles = 56;
    effect->lifetime = 0.9f;
    effect->startSpeed = 0.9f;
    effect->speedSpread = 0.45f;
    // Points up, so the embers gain speed as they rise instead of falling back.
    effect->gravity = {0.f, 0.8f, 0.f};
    effect->spawnRadius = 0.35f;
    effect->startSize = 0.07f;
    effect->color = {1.f, 0.45f, 0.12f, 0.9f};
    // Copies the effect's colour, so this must come after the colour is set.
    effect->material = {"Embers", engine::MaterialKind::Additive, effect->color, Color::Clear()};
  }

 private:
  engine::TemplateStore& templates_;
  const AgentLook& look_;
};

// Colours and accessories read from the old body's materials, for templates without a look.
AgentLook LookFromMaterials(engine::SceneObject& whole) {
  // Starts from the default look and overrides what the material names reveal. The accessories
  // share one colour, so the last match wins: a "Hat" followed by a "Cape" gives both, in the
  // cape's colour.
  AgentLook look;
  for (engine::MeshRenderer* renderer : whole.GetComponentsInChildren<engine::MeshRenderer>(true)) {
    const std::string& name = renderer->material.name;
    const Color color = renderer->FinalColor();
    if (name == "Suit") {
      look.suitColor = color;
    } else if (name == "Skin") {
      look.skinColor = color;
    } else if (name == "Hair") {
      look.hairColor = color;
    } else if (name == "Visor" || name == "Glasses") {
      look.glasses = "shades";
      look.accessoryColor = color;
    } else if (name == "Mask") {
      look.mask = "eyes";
      look.accessoryColor = color;
    } else if (name == "Hat") {
      look.hat = "fedora";
      look.accessoryColor = color;
    } else if (name == "Cape") {
      look.cape = "short";
      look.accessoryColor = color;
    } else if (name == "Backpack") {
      look.backpack = "pack";
      look.accessoryColor = color;
    }
  }
  return look;
}

// How far (degrees about x, the hem away from the legs) a move lifts the cape.
float CapeFlare(std::string_view state) {
  // Matches by prefix, so variants share one value: "StepLeft" and any other state starting with
  // "Step" get 14.
  if (state.starts_with("Run")) return 10.f;
  if (state.starts_with("Jump")) return 22.f;
  if (state.starts_with("Step")) return 14.f;
  // A slide already leans the body back; more would lay the cape on the floor.
  if (state.starts_with("Slide")) return 4.f;
  // Zero also tells SwingCape to use the slow standing sway instead of the flutter.
  return 0.f;
}

// Matches scale tracks on "Geometry" itself. Its position and rotation tracks must survive, as
// FollowGeometry passes that motion on to the figure.
bool IsSquash(const engine::AnimationClip::Track& track) {
  using P = engine::AnimationClip::Property;
  return track.path == "Geometry" && (track.property == P::ScaleX || track.property == P::ScaleY ||
                                      track.property == P::ScaleZ);
}

}  // namespace

// Works on a template before its copies are used. Returns true once the figure is built, even if
// there is no animator to receive the moves.
bool AgentFigure::Dress(engine::SceneObject& skinRoot, engine::TemplateStore& templates) {
  engine::Transform* wholeTransform = skinRoot.GetTransform().Find("Geometry/Whole");
  // The AgentFigure component doubles as the mark of a dressed template. Without this check a
  // second call would build a second figure and add every track again; on false nothing has been
  // changed.
  if (!wholeTransform || skinRoot.GetComponent<AgentFigure>()) return false;
  engine::SceneObject& whole = wholeTransform->GetObject();
  const AgentLook* own = skinRoot.GetComponent<AgentLook>();
  // Taken as a copy because the builder and the head piece below read it, whichever source it came
  // from.
  const AgentLook look = own ? *own : LookFromMaterials(whole);
  // The old body stays in the template (content may refer to it) but draws nothing.
  for (engine::MeshRenderer* renderer : whole.GetComponentsInChildren<engine::MeshRenderer>(true))
    renderer->mesh = engine::MeshKind::None;
  Builder(templates, look).Build(skinRoot);
  // The pieces of the split keep their shapes; the head piece takes the skin's colour.
  if (engine::Transform* head = skinRoot.GetTransform().Find("Geometry/Head")) {
    if (auto* renderer = head->GetObject().GetComponent<engine::MeshRenderer>())
      renderer->material.color = look.skinColor;
  }

  if (auto* animator = skinRoot.GetComponentInChildren<engine::Animator>(true)) {
    for (engine::Animator::State& state : animator->states) {
      // A state without a move keeps its clip as it was, squash tracks included.
      if (!AgentClips::HasMove(state.name)) continue;
      // The figure bends instead of being squashed as a whole.
      std::erase_if(state.clip.tracks, IsSquash);
      // Adds to the tracks already in the clip, so the body's own motion and the joints play
      // together over the same length.
      AgentClips::AddMove(state.name, RootPath, state.clip);
    }
    for (std::string_view name : AgentClips::MoveNames()) {
      // States the template already had were filled in by the loop above; adding them again would
      // duplicate them.
      if (name.empty() || animator->HasState(name)) continue;
      // The clip must have its length before AddMove, which spreads its keys over it, and is moved
      // into the animator last.
      engine::AnimationClip clip = AgentClips::NewClip(name);
      AgentClips::AddMove(name, RootPath, clip);
      animator->AddState(std::string(name), std::move(clip));
    }
  }
  // Comes after Build, since FollowGeometry has to find the figure. Placing it here stores the
  // right position in the template, so a copy stands correctly before its first frame ends.
  skinRoot.AddComponent<AgentFigure>()->FollowGeometry();
  return true;
}

// Can be called before OnStart or before the split: the look is remembered, and OnEndOfFrame
// applies it again each frame.
void AgentFigure::ShowDeath(DeathLook look) {
  death_ = look;
  ApplyDeathLook();
}

// The split is read from Whole's own active flag. While Whole is active, or missing, the figure
// shows whatever death is set; after the split it gives way for DeathLook::Pieces alone.
bool AgentFigure::ShowsFigure() const {
  const engine::Transform* whole = whole_.Get();
  const bool split = whole && !whole->GetObject().ActiveSelf();
  return !split || death_ != DeathLook::Pieces;
}

// The figure stands where the old body stood: "Geometry/Whole" below the root, so the moves'
// own tracks on "Geometry" (the run's bob, a step's tilt) still carry it.
void AgentFigure::FollowGeometry() {
  // Finds the objects by path and not through the cached handles, because Dress calls this before
  // OnStart has run.
  engine::Transform* figure = GetTransform().Find(RootPath);
  engine::Transform* geometry = GetTransform().Find("Geometry");
  engine::Transform* whole = geometry ? geometry->Find("Whole") : nullptr;
  if (!figure || !whole) return;
  // Composes two parent steps by hand: scale, then turn, then move. With Geometry at (0, 0.1, 0)
  // and unturned, a Whole at (0, 1, 0) gives (0, 1.1, 0); with Geometry turned 90 degrees about x
  // the same Whole gives (0, 0.1, 1).
  figure->localPosition = geometry->localPosition +
                          geometry->localRotation * (geometry->localScale * whole->localPosition);
  figure->localRotation = geometry->localRotation * whole->localRotation;
  figure->localScale = geometry->localScale * whole->localScale;
}

void AgentFigure::ApplyDeathLook() {
  engine::Transform* figure = figure_.Get();
  if (!figure) return;
  const bool show = ShowsFigure();
  const engine::Transform* whole = whole_.Get();
  const bool split = whole && !whole->GetObject().ActiveSelf();
  // Touches the object on a change and not every frame.
  if (show != figureShown_) {
    figureShown_ = show;
    figure->GetObject().SetActive(show);
  }
  // The pieces draw only when the split shows them; their objects keep the split's state.
  const bool piecesDraw = !show || !split;
  // A piece may have been destroyed since OnStart, in which case its handle yields null and is
  // skipped.
  for (engine::Handle<engine::MeshRenderer>& piece : pieces_)
    if (engine::MeshRenderer* renderer = piece.Get())
      if (renderer->IsEnabled() != piecesDraw) renderer->SetEnabled(piecesDraw);
  const bool scorched = split && death_ == DeathLook::Scorched;
  // Acts on the change alone, or the embers would be restarted every frame. When Whole becomes
  // active again the effect is stopped, ready for another death.
  if (scorched != scorchStarted_) {
    scorchStarted_ = scorched;
    if (engine::Transform* embers = figure->Find("Embers")) {
      if (auto* effect = embers->GetObject().GetComponent<engine::ParticleEffect>())
        scorched ? effect->Play() : effect->Stop(true);
    }
  }
}

void AgentFigure::OnStart() {
  animator_ = GetObject().GetComponentInChildren<engine::Animator>(true);
  engine::Transform* figure = GetTransform().Find(RootPath);
  found_ = figure != nullptr;
  figure_ = figure;
  geometry_ = GetTransform().Find("Geometry");
  // Must be set before the loop below, which uses it to keep the old body out of the pieces.
  whole_ = geometry_.Get() ? geometry_->Find("Whole") : nullptr;
  if (engine::Transform* geometry = geometry_.Get()) {
    for (engine::Transform* child : geometry->Children()) {
      if (child == whole_.Get()) continue;
      for (engine::MeshRenderer* renderer :
           child->GetObject().GetComponentsInChildren<engine::MeshRenderer>(true))
        if (renderer->IsEnabled()) pieces_.emplace_back(renderer);
    }
  }
  // Null for a look without a cape, and SwingCape then does nothing.
  cape_ = figure ? figure->Find(std::string("Hips/Torso/") + CapeHingeName) : nullptr;
  for (size_t i = 0; i < JointCount && figure; ++i) {
    engine::Transform* joint = figure->Find(JointPaths[i]);
    joints_[i].transform = joint;
    if (!joint) found_ = false;
    if (joint) {
      // Seeds the shown pose, so the first blend starts from how the joints stand in the template
      // and not from unset values.
      joints_[i].last = joint->localRotation;
      joints_[i].lastPosition = joint->localPosition;
    }
  }
}

void AgentFigure::OnEndOfFrame() {
  FollowGeometry();
  ApplyDeathLook();
  const engine::Animator* animator = animator_.Get();
  if (!found_ || !animator) return;
  const std::string_view state = animator->CurrentStateName();
  if (state != state_) {
    StartSquash(state_, state);
    state_ = std::string(state);
    blend_ = 0.f;
    for (Joint& joint : joints_) {
      joint.from = joint.last;
      joint.fromPosition = joint.lastPosition;
    }
  }
  // Blends over real frames of game time; a paused game (time scale 0) holds the blend.
  if (blend_ < 1.f) blend_ = std::min(1.f, blend_ + engine::Time::DeltaTime() / BlendSeconds);
  const float w = blend_ * blend_ * (3.f - 2.f * blend_);
  for (Joint& joint : joints_) {
    engine::Transform* transform = joint.transform.Get();
    if (!transform) continue;
    if (w < 1.f) {
      transform->localRotation = glm::slerp(joint.from, transform->localRotation, w);
      transform->localPosition = glm::mix(joint.fromPosition, transform->localPosition, w);
    }
    joint.last = transform->localRotation;
    joint.lastPosition = transform->localPosition;
  }
  SwingCape();
  Squash();
  StayAboveFloor();
}

void AgentFigure::StayAboveFloor() {
  engine::Transform* figure = figure_.Get();
  if (!keepAbove_ || !figure) return;
  // The lowest of the feet (below the knees) and the head, as the pose has them now.
  float lowest = 1e9f;
  for (size_t knee : {8u, 10u}) {
    if (const engine::Transform* joint = joints_[knee].transform.Get()) {
      const glm::vec3 down = joint->Rotation() * glm::vec3{0.f, -0.5f, 0.f} * joint->LossyScale().y;
      lowest = std::min(lowest, joint->Position().y + down.y);
    }
  }
  if (const engine::Transform* neck = joints_[2].transform.Get())
    lowest = std::min(lowest, neck->Position().y - 0.05f);
  if (lowest > 1e8f) return;
  lift_ = std::max(0.f, floorY_ + 0.02f - lowest);
  if (lift_ > 0.f) figure->SetPosition(figure->Position() + glm::vec3{0.f, lift_, 0.f});
}

void AgentFigure::StartSquash(std::string_view from, std::string_view to) {
  if (ReducedMotion::IsOn()) return;
  // Stretched as it takes off, squashed as it lands and as it drops into a slide.
  if (to.starts_with("Jump")) {
    squashTarget_ = StretchScale;
  } else if ((from.starts_with("Jump") && to == "Run") || to.starts_with("Slide")) {
    squashTarget_ = SquashScale;
  } else {
    return;
  }
  squashTime_ = 0.f;
}

float AgentFigure::SquashNow() const {
  if (squashTime_ >= SquashSeconds) return 1.f;
  return 1.f + (squashTarget_ - 1.f) * std::sin(3.1415927f * squashTime_ / SquashSeconds);
}

void AgentFigure::Squash() {
  if (squashTime_ >= SquashSeconds) return;
  squashTime_ = std::min(SquashSeconds, squashTime_ + engine::Time::DeltaTime());
  engine::Transform* figure = figure_.Get();
  if (!figure) return;
  // Tall and thin or short and wide, keeping the body's volume.
  const float k = SquashNow();
  const float side = 1.f / std::sqrt(k);
  figure->localScale *= glm::vec3{side, k, side};
}

void AgentFigure::SwingCape() {
  engine::Transform* cape = cape_.Get();
  if (!cape) return;
  // The easing below closes a share of the gap each frame: at 60 frames a second about 0.13 of it,
  // so going from 0 to a run's 10 degrees the first frame reaches about 1.3. The cap of 1 keeps a
  // frame longer than an eighth of a second from overshooting.
  const float flare = CapeFlare(state_);
  // Eases towards the move's flare, so a new move lifts or drops the cape over a few frames.
  capeFlare_ += (flare - capeFlare_) * std::min(1.f, engine::Time::DeltaTime() * 8.f);
  // A flutter in moving air, a slow sway standing; game time, so a pause holds it still.
  const auto time = static_cast<float>(engine::Time::GameTime());
  // Chosen by the new move's flare and not the eased one, so the rhythm changes at once while the
  // lift follows. Once settled, a running cape moves between 7 and 13 degrees and a standing one
  // between -1 and 1.
  const float flutter = flare > 0.f ? 3.f * std::sin(time * 11.f) : 1.f * std::sin(time * 2.5f);
  cape->SetLocalEulerAngles({capeFlare_ + flutter, 0.f, 0.f});
}

}  // namespace lightfoot
