/*
 * Holds the engine's side of the table of component types that template files may name.
 * Registration builds an Entry for a type, and Insert stores it once and indexes it by name and by
 * type; the Find overloads then serve loading, writing and error messages from those two maps.
 * RegisterEngineComponents fills a registry, and must run before templates that use these names
 * are looked up. The name lists and the Material codec at the top support the field tables
 * registered below.
 */
#include "engine/ComponentRegistry.h"

#include <stdexcept>

#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/animation/DestructionBomb.h"
#include "engine/animation/ParticleEffect.h"
#include "engine/audio/AudioComponents.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialFields.h"
#include "engine/render/MeshKind.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/UiComponents.h"

// Value types of the engine components that templates write by name.
template <>
struct engine::EnumNames<engine::MeshKind> {
  // FindEnumName turns a name into its position in such a list, so order matters: "Cylinder" gives
  // 2. The specialisations must also stand before the registrations below, because C++ requires
  // them to be declared before the first use that would instantiate the general template.
  static constexpr std::string_view Names[] = {"None",   "Box",  "Cylinder", "Capsule",
                                               "Sphere", "Quad", "Plane",    "ExtrudedLetter"};
};
template <>
struct engine::EnumNames<engine::MaterialKind> {
  static constexpr std::string_view Names[] = {"Lit", "Unlit", "Additive", "Transparent"};
};
template <>
struct engine::EnumNames<engine::Collider::Shape> {
  static constexpr std::string_view Names[] = {"Box", "Sphere", "Capsule", "Area"};
};
template <>
struct engine::EnumNames<engine::Light::Type> {
  static constexpr std::string_view Names[] = {"Directional", "Point"};
};

namespace engine {

namespace {

// One table serves both reading and writing, so a field added here takes part in both. It is built
// on the first call and shared from then on.
const FieldTable<Material>& MaterialFields() {
  static const FieldTable<Material> table = [] {
    FieldTable<Material> t;
    t.Add("name", &Material::name);
    t.Add("kind", &Material::kind);
    t.Add("color", &Material::color);
    t.Add("emission", &Material::emission);
    return t;
  }();
  return table;
}

}  // namespace

bool FieldCodec<Material>::Read(const Json& json, Material& value, ReadContext& context) {
  // Moves the field holding the material into the record path, so errors inside it name both.
  // Record "Lamp" with field "material" becomes "Lamp.material" until the scope ends.
  auto scope = FieldPath::Scope::Record(&context.Path());
  return ReadFields(MaterialFields(), json, value, context);
}

Json FieldCodec<Material>::Write(const Material& value) {
  return WriteFields(MaterialFields(), value);
}

const ComponentRegistry::Entry* ComponentRegistry::Find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

// Matches the exact type only: a class derived from a registered component is not found through
// its base.
const ComponentRegistry::Entry* ComponentRegistry::Find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

// Gives text for unknown types too, so error messages can use it without a check.
std::string ComponentRegistry::NameOf(std::type_index type) const {
  const Entry* entry = Find(type);
  return entry ? entry->name : "<unregistered type>";
}

std::vector<std::string> ComponentRegistry::Names() const {
  std::vector<std::string> names;
  names.reserve(byName_.size());
  for (const auto& [name, entry] : byName_) names.push_back(name);
  return names;
}

// Checks for conflicts before touching the entries or the maps, so a throw leaves all three as
// they were.
void ComponentRegistry::Insert(Entry entry) {
  // The same type under the same name again (a test adding what a layer's list already has)
  // changes nothing.
  if (const Entry* same = Find(entry.name); same && same->type == entry.type) return;
  if (byName_.count(entry.name)) {
    throw std::logic_error("component \"" + entry.name + "\" is registered twice");
  }
  if (byType_.count(entry.type)) {
    throw std::logic_error("component \"" + entry.name +
                           "\": its type is registered already as \"" + NameOf(entry.type) + "\"");
  }
  // The entry is moved from here on, so the maps are filled from the stored copy. Each entry has
  // its own heap allocation, which keeps the map pointers valid when the vector grows.
  entries_.push_back(std::make_unique<Entry>(std::move(entry)));
  const Entry* stored = entries_.back().get();
  byName_.emplace(stored->name, stored);
  byType_.emplace(stored->type, stored);
}

void RegisterEngineComponents(ComponentRegistry& registry) {
  RegisterUiComponents(registry);
  RegisterAudioComponents(registry);
  // Types registered without a field list use their own DescribeFields, or have no fields when
  // they lack one.
  registry.Register<Animation>("Animation");
  registry.Register<Animator>("Animator");
  registry.Register<DestructionBomb>("DestructionBomb");
  registry.Register<ParticleEffect>("ParticleEffect");
  // The list runs at once, during registration. Unlike DescribeFields, this form sets up no handle
  // remapping for copies, so a handle field added to such a list needs the type's own
  // RemapHandles.
  registry.Register<MeshRenderer>("MeshRenderer", [](FieldTable<MeshRenderer>& t) {
    t.Add("mesh", &MeshRenderer::mesh);
    t.Add("letter", &MeshRenderer::letter);
    // Read and written as a nested object through the Material codec above.
    t.Add("material", &MeshRenderer::material);
    t.Add("color", &MeshRenderer::color);
  });
  registry.Register<LineRenderer>("LineRenderer", [](FieldTable<LineRenderer>& t) {
    t.Add("positions", &LineRenderer::positions);
    t.Add("useWorldSpace", &LineRenderer::useWorldSpace);
    t.Add("startWidth", &LineRenderer::startWidth);
    t.Add("endWidth", &LineRenderer::endWidth);
    t.Add("startColor", &LineRenderer::startColor);
    t.Add("endColor", &LineRenderer::endColor);
    t.Add("material", &LineRenderer::material);
  });
  registry.Register<Light>("Light", [](FieldTable<Light>& t) {
    t.Add("type", &Light::type);
    t.Add("color", &Light::color);
    t.Add("intensity", &Light::intensity);
    t.Add("range", &Light::range);
  });
  registry.Register<Collider>("Collider", [](FieldTable<Collider>& t) {
    t.Add("shape", &Collider::shape);
    t.Add("center", &Collider::center);
    t.Add("size", &Collider::size);
    t.Add("radius", &Collider::radius);
    t.Add("height", &Collider::height);
    t.Add("direction", &Collider::direction).Range(0, 2);
    t.Add("corners", &Collider::corners);
    t.Add("thickness", &Collider::thickness);
  });
  // Cameras with a target texture are made by code (the preview studio), so the texture is not
  // a template field.
  registry.Register<Camera>("Camera", [](FieldTable<Camera>& t) {
    t.Add("fieldOfView", &Camera::fieldOfView);
    t.Add("nearClip", &Camera::nearClip);
    t.Add("farClip", &Camera::farClip);
    t.Add("depth", &Camera::depth);
    t.Add("clearColorBuffer", &Camera::clearColorBuffer);
    t.Add("backgroundColor", &Camera::backgroundColor);
  });
}

}  // namespace engine
