/*
 * Checks that JSON templates become scene object trees with linked components, and that wrong ones
 * are refused with a precise message. Most tests share a registry, a loader built on it and a
 * store; types must be registered before a template naming them is loaded. Text or files go
 * through the loader, which collects errors and puts trees into the store, where the tests look
 * them up by resource path. The remaining tests cover the registry alone, copies made by a scene,
 * and writing a template back to JSON.
 */
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ComponentRegistry.h"
#include "engine/TemplateLoader.h"
#include "engine/TemplateStore.h"
#include "engine/render/MeshRenderer.h"

#include "objects/GameComponents.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace templatetest {

using engine::Json;

// A component with every kind of field a template can link: values, handles to objects, to
// transforms and to components of the same file, and references to other templates.
class Spinner final : public engine::ComponentOf<Spinner> {
 public:
  float speed = 1.f;
  engine::Handle<engine::SceneObject> target;
  // The JSON gives an object path here too, but the field's type makes the loader look up the
  // Spinner on that object and report an error if there is none.
  engine::Handle<Spinner> partner;
  std::vector<engine::Handle<engine::Transform>> points;
  // Holds a resource path and not a pointer, so a template can name one that is loaded later, or
  // itself.
  engine::TemplateRef spawn;

  // The names given here are the JSON keys, and their order is the order in which the registry
  // lists the fields. Renaming or moving one breaks the templates or the expected list in the
  // registry test.
  static void DescribeFields(engine::FieldTable<Spinner>& t) {
    t.Add("speed", &Spinner::speed);
    t.Add("target", &Spinner::target);
    t.Add("partner", &Spinner::partner);
    t.Add("points", &Spinner::points);
    t.Add("spawn", &Spinner::spawn);
  }
};

// A component without fields.
class Marker final : public engine::ComponentOf<Marker> {};

class TemplateLoaderTest : public ::testing::Test {
 protected:
  // loader_ has already been constructed when this body runs, so the tests rely on it seeing types
  // registered afterwards.
  TemplateLoaderTest() {
    lightfoot::RegisterGameComponents(registry_);  // the engine's and the game's components
    registry_.Register<Spinner>("Spinner");
    registry_.Register<Marker>("Marker");
  }

  // Loads `text` as "t.json" at the resource path "Obstacles/Test/1"; returns the errors.
  std::vector<std::string> Load(const std::string& text) {
    // A new context for each call keeps errors of earlier calls out of the result. Text that does
    // not parse skips the loading step, but its error is returned the same way.
    engine::ReadContext context("t.json");
    Json json;
    if (engine::ParseJson(text, json, context)) {
      loader_.LoadTemplate("Obstacles/Test/1", json, store_, context);
    }
    return context.Errors();
  }

  // The temporary stream is closed at the end of its statement, so the text is on disk before a
  // following LoadFolder reads it.
  static void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
  }

  // Members are constructed in order of declaration, so registry_ has to stand before loader_,
  // which takes it as an argument.
  engine::ComponentRegistry registry_;
  engine::TemplateLoader loader_{registry_};
  engine::TemplateStore store_;
};

// Paths in fields start at the template's root, wherever the component sits: the "." on Arm means
// the root and not Arm itself. The root's Spinner names Body/Arm before the children appear in the
// text, so handles can be resolved only once the whole tree exists.
const char* kGoodTemplate = R"({
  "tag": "Obstacle",
  "components": [
    {"type": "Spinner", "fields": {"speed": 3, "target": "Body/Arm", "partner": "Body/Arm",
                                   "points": [".", "Body"], "spawn": "Obstacles/Test/1"}}
  ],
  "children": [
    {"name": "Body", "active": false,
     "transform": {"localPosition": [1, 2, 3], "localEulerAngles": [0, 90, 0],
                   "localScale": [2, 2, 2]},
     "components": [{"type": "MeshRenderer", "enabled": false,
                     "fields": {"mesh": "Sphere", "material": {"kind": "Additive"}}}],
     "children": [{"name": "Arm", "components": [{"type": "Spinner", "fields": {"partner": "."}}]}]}
  ]
})";

TEST_F(TemplateLoaderTest, BuildsTheTreeWithTransformsComponentsAndHandles) {
  const auto errors = Load(kGoodTemplate);
  ASSERT_TRUE(errors.empty()) << errors.front();
  engine::SceneObject* root = store_.Get("Obstacles/Test/1");
  ASSERT_NE(root, nullptr);
  // The JSON has no root name; it is the last part of the resource path Obstacles/Test/1.
  EXPECT_EQ(root->name, "1");  // named after the file
  EXPECT_EQ(root->tag, "Obstacle");

  engine::Transform* body = root->GetTransform().Find("Body");
  ASSERT_NE(body, nullptr);
  EXPECT_FALSE(body->GetObject().ActiveSelf());
  EXPECT_EQ(body->localPosition, glm::vec3(1.f, 2.f, 3.f));
  EXPECT_EQ(body->localScale, glm::vec3(2.f));
  EXPECT_NEAR(body->LocalEulerAngles().y, 90.f, 1e-3f);
  auto* renderer = body->GetObject().GetComponent<engine::MeshRenderer>();
  ASSERT_NE(renderer, nullptr);
  // "enabled" belongs to the component and "active" to the object, so both are read and checked
  // separately.
  EXPECT_FALSE(renderer->IsEnabled());
  EXPECT_EQ(renderer->mesh, engine::MeshKind::Sphere);
  EXPECT_EQ(renderer->material.kind, engine::MaterialKind::Additive);

  engine::Transform* arm = root->GetTransform().Find("Body/Arm");
  ASSERT_NE(arm, nullptr);
  auto* spinner = root->GetComponent<Spinner>();
  auto* armSpinner = arm->GetObject().GetComponent<Spinner>();
  ASSERT_NE(spinner, nullptr);
  ASSERT_NE(armSpinner, nullptr);
  EXPECT_EQ(spinner->speed, 3.f);
  // The same path Body/Arm yields the object for target and its Spinner for partner; the type of
  // the field decides.
  EXPECT_EQ(spinner->target.Get(), &arm->GetObject());
  EXPECT_EQ(spinner->partner.Get(), armSpinner);
  EXPECT_EQ(armSpinner->partner.Get(), spinner);  // a handle to an object read later or earlier
  ASSERT_EQ(spinner->points.size(), 2u);
  EXPECT_EQ(spinner->points[0].Get(), &root->GetTransform());
  EXPECT_EQ(spinner->points[1].Get(), body);
  EXPECT_EQ(spinner->spawn.path, "Obstacles/Test/1");
}

// A name belongs to one type and a type has one name. Repeating the same pair changes nothing,
// while reusing either half with something else throws std::logic_error. The refused calls leave
// no entry behind, as the name list shows.
TEST(ComponentRegistry, NamesAndTypesAreRegisteredOnce) {
  engine::ComponentRegistry registry;
  registry.Register<Spinner>("Spinner");
  registry.Register<Spinner>("Spinner");  // the same again: ignored
  EXPECT_EQ(registry.Size(), 1u);
  EXPECT_THROW(registry.Register<Marker>("Spinner"), std::logic_error);
  EXPECT_THROW(registry.Register<Spinner>("Rotor"), std::logic_error);
  registry.Register<Marker>("Marker");
  // Names come out sorted, not in the order of registration: Marker was added last and stands
  // first.
  EXPECT_EQ(registry.Names(), (std::vector<std::string>{"Marker", "Spinner"}));

  const auto* entry = registry.Find("Spinner");
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->fieldNames,
            (std::vector<std::string>{"speed", "target", "partner", "points", "spawn"}));
  auto made = entry->create();
  EXPECT_NE(dynamic_cast<Spinner*>(made.get()), nullptr);
  // Looks the entry up from an existing component, so the registry must go by the object's actual
  // type and not by a name.
  EXPECT_EQ(registry.Find(*made), entry);
  EXPECT_EQ(registry.NameOf(typeid(Marker)), "Marker");
  EXPECT_EQ(registry.Find("Nope"), nullptr);
}

// Copying is a call on the scene, so this test needs the engine fixture with its own template
// store and scene.
class TemplateCopyTest : public testsupport::EngineFixture {};

TEST_F(TemplateCopyTest, ACopyLinksToItsOwnObjects) {
  engine::ComponentRegistry registry;
  // The template contains a MeshRenderer, so the engine's components have to be registered besides
  // Spinner, or loading would report an unknown type.
  engine::RegisterEngineComponents(registry);
  registry.Register<Spinner>("Spinner");
  engine::TemplateLoader loader(registry);
  engine::ReadContext context("t.json");
  ASSERT_TRUE(loader.LoadTemplate("Obstacles/Test/1", Json::parse(kGoodTemplate),
                                  Engine().Templates(), context))
      << context.Errors().front();
  const engine::SceneObject* source = Engine().Templates().Get("Obstacles/Test/1");

  engine::SceneObject* copy = Scene().Instantiate(*source);
  auto* spinner = copy->GetComponent<Spinner>();
  engine::Transform* arm = copy->GetTransform().Find("Body/Arm");
  ASSERT_NE(arm, nullptr);
  EXPECT_EQ(copy->name, "1(Clone)");
  // These compare addresses. Source and copy have the same shape, so a handle still pointing into
  // the source would look right by name and fail only here.
  EXPECT_EQ(spinner->target.Get(), &arm->GetObject());
  EXPECT_EQ(spinner->partner.Get(), arm->GetObject().GetComponent<Spinner>());
  EXPECT_EQ(spinner->points[1].Get(), copy->GetTransform().Find("Body"));
  EXPECT_EQ(arm->GetObject().GetComponent<Spinner>()->partner.Get(), spinner);
}

// A message names the file, the path from the root, the component and the field. Where the proper
// name is not usable, the position takes its place: an unknown type shows as components[0] and a
// child without a valid name as children[0].
TEST_F(TemplateLoaderTest, ErrorsNameTheFileTheObjectTheComponentAndTheField) {
  struct Case {
    const char* json;
    const char* error;
  };
  const Case cases[] = {
      {R"({"components": [{"type": "Lazer"}]})",
       R"(t.json: 1 (components[0]): unknown component "Lazer")"},
      {R"({"children": [{"name": "Body", "components": [{"type": "Spinner", "fields": {"sped": 2}}]}]})",
       R"(t.json: 1/Body (Spinner): unknown field "sped")"},
      {R"({"children": [{"name": "Body", "components": [{"type": "Spinner", "fields": {"speed": "fast"}}]}]})",
       R"(t.json: 1/Body (Spinner): field "speed": expected a number, got a string)"},
      {R"({"components": [{"type": "Spinner", "fields": {"target": "Body/Leg"}}], "children": [{"name": "Body"}]})",
       R"(t.json: 1 (Spinner): field "target": no object "Body/Leg" in this template)"},
      {R"({"components": [{"type": "Spinner", "fields": {"partner": "Body"}}], "children": [{"name": "Body"}]})",
       R"(t.json: 1 (Spinner): field "partner": object "Body" has no Spinner component)"},
      {R"({"components": [{"type": "Spinner", "fields": {"target": "A"}}], "children": [{"name": "A"}, {"name": "A"}]})",
       R"(t.json: 1 (Spinner): field "target": object path "A" is ambiguous: 2 objects named "A")"},
      {R"({"components": [{"type": "Spinner", "fields": {"points": ["Body/"]}}], "children": [{"name": "Body"}]})",
       R"(t.json: 1 (Spinner): field "points[0]": "Body/" is not an object path (names separated by "/", or "."))"},
      {R"({"colour": 1})",
       R"(t.json: 1: unknown key "colour" (an object has name, tag, active, transform, components and children))"},
      {R"({"children": [{"tag": "X"}]})",
       R"(t.json: 1 (children[0]): a child object needs a "name" (a non-empty string))"},
      {R"({"children": [{"name": "a/b"}]})",
       R"(t.json: 1 (children[0]): "a/b" cannot be an object name (no "/", not "."))"},
      {R"({"children": [{"name": "Body", "tag": 3}]})",
       R"(t.json: 1/Body: field "tag": expected a string, got a number)"},
      {R"({"transform": {"localScale": [1, 1]}})",
       R"(t.json: 1 (transform): field "localScale": expected an array of 3 numbers, got 2 elements)"},
      {R"({"transform": {"position": [1, 1, 1]}})",
       R"(t.json: 1 (transform): field "position": unknown transform field)"},
      {R"({"name": "Other"})", R"(t.json: 1: the root is named after its file ("1"), not "Other")"},
      {R"({"components": [{"fields": {}}]})",
       R"(t.json: 1 (components[0]): a component needs a "type" (the registered name))"},
      {R"({"components": [{"type": "Marker", "fields": {"x": 1}}]})",
       R"(t.json: 1 (Marker): unknown field "x")"},
      {R"({"components": [{"type": "MeshRenderer", "fields": {"mesh": "Cube"}}]})",
       R"(t.json: 1 (MeshRenderer): field "mesh": unknown value "Cube" (one of None, Box, Cylinder, Capsule, Sphere, Quad, Plane, ExtrudedLetter))"},
      {R"({"children": {}})", R"(t.json: 1: field "children": expected an array, got an object)"},
      {R"([])", R"(t.json: 1: expected an object, got an array)"},
  };
  // Each case must give exactly one error, so one mistake may not trigger follow-up messages. The
  // store is shared by all cases, so a tree left behind by one would also fail the check in the
  // next.
  for (const Case& c : cases) {
    const auto errors = Load(c.json);
    ASSERT_EQ(errors.size(), 1u) << c.json << (errors.empty() ? "" : "\n" + errors[0]);
    EXPECT_EQ(errors.front(), c.error) << c.json;
    EXPECT_FALSE(store_.Has("Obstacles/Test/1")) << "a broken template is not kept: " << c.json;
  }
}

TEST_F(TemplateLoaderTest, LoadsAFolderUnderItsResourcePaths) {
  const auto errors = loader_.LoadFolder(LF_TEST_FIXTURES "/content/templates", store_);
  ASSERT_TRUE(errors.empty()) << errors.front();
  EXPECT_EQ(store_.Count(), 24u);
  EXPECT_EQ(store_.List("Props/test"),
            (std::vector<std::string>{"Props/test/Barrel", "Props/test/Crate"}));
  ASSERT_TRUE(store_.Has("Obstacles/Lasers/1"));
  EXPECT_EQ(store_.Get("Skins/Ninja")->name, "Ninja");
  EXPECT_EQ(loader_.Files().at("Lanes/Test"),
            LF_TEST_FIXTURES "/content/templates/Lanes/Test.json");
}

// Loading a folder is all or nothing: Good.json is valid but is not stored either. Reading goes on
// after the first bad file, so both are reported, and notes.txt is passed over without an error.
TEST_F(TemplateLoaderTest, ABrokenFileLeavesNothingLoaded) {
  testsupport::TempDir dir;
  WriteFile(dir.Path() / "Good.json", R"({"tag": "A"})");
  WriteFile(dir.Path() / "Sub/Bad.json", R"({"components": [{"type": "Nope"}]})");
  WriteFile(dir.Path() / "Sub/Broken.json", R"({"tag": )");
  WriteFile(dir.Path() / "notes.txt", "not a template");
  const auto errors = loader_.LoadFolder(dir.Path().string(), store_);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0],
            dir.Path().string() + "/Sub/Bad.json: Bad (components[0]): unknown component \"Nope\"");
  // The JSON library words the rest of this message, so only its beginning is compared; rfind with
  // position 0 matches nowhere but at the start.
  EXPECT_EQ(errors[1].rfind(dir.Path().string() + "/Sub/Broken.json: not valid JSON: ", 0), 0u)
      << errors[1];
  EXPECT_EQ(store_.Count(), 0u);
}

// References are checked against the templates of the whole folder. Bullets/2 exists but Bullets/1
// does not, and this one missing target keeps both files out of the store.
TEST_F(TemplateLoaderTest, ReferencesToMissingTemplatesAreErrors) {
  testsupport::TempDir dir;
  WriteFile(dir.Path() / "A.json", R"({"children": [{"name": "Gun", "components": [
               {"type": "Spinner", "fields": {"spawn": "Bullets/1"}}]}]})");
  WriteFile(dir.Path() / "Bullets/2.json", "{}");
  const auto errors = loader_.LoadFolder(dir.Path().string(), store_);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0],
            dir.Path().string() +
                "/A.json: A/Gun (Spinner): field \"spawn\": missing template \"Bullets/1\"");
  EXPECT_EQ(store_.Count(), 0u);

  // A folder that does not exist is reported as an ordinary error in the list and does not throw.
  const auto missing = loader_.LoadFolder((dir.Path() / "none").string(), store_);
  ASSERT_EQ(missing.size(), 1u);
  EXPECT_EQ(missing[0], (dir.Path() / "none").string() + ": the templates folder does not exist");
}

// Handles have to be turned back into paths from the root, "." for the root itself. The second
// load uses another resource path that also ends in 1, so the root keeps its name and both written
// forms can be compared as a whole.
TEST_F(TemplateLoaderTest, WrittenTemplatesReadBackTheSame) {
  ASSERT_TRUE(Load(kGoodTemplate).empty());
  const Json written = loader_.WriteTemplate(*store_.Get("Obstacles/Test/1"));
  EXPECT_EQ(written["components"][0]["fields"]["target"], "Body/Arm");
  EXPECT_EQ(written["children"][0]["children"][0]["components"][0]["fields"]["partner"], ".");

  engine::ReadContext context("again.json");
  ASSERT_TRUE(loader_.LoadTemplate("Copy/1", written, store_, context)) << context.Errors().front();
  EXPECT_EQ(loader_.WriteTemplate(*store_.Get("Copy/1")), written);
}

}  // namespace templatetest
