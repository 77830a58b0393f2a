// The content can be played with the real rules: every obstacle names moves that exist, carries
// what the obstacle system and its controller need, and every hazard part can be touched; every
// skin can play every move of the configuration and can be hit; the level pieces scroll.
// Run over the installed content and the test fixture.

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ComponentRegistry.h"
#include "engine/SceneObject.h"
#include "engine/TemplateStore.h"
#include "engine/Transform.h"
#include "engine/animation/Animator.h"
#include "engine/animation/ParticleEffect.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"

#include "ecs/scene/ConvertToEntity.h"

#include "content/ContentLoader.h"
#include "objects/Booster.h"
#include "objects/Clue.h"
#include "objects/DestructibleFrags.h"
#include "objects/DestructibleObject.h"
#include "objects/ElevatorController.h"
#include "objects/Flamer.h"
#include "objects/GameComponents.h"
#include "objects/Gift.h"
#include "objects/Key.h"
#include "objects/MovableLaser.h"
#include "objects/ObstacleController.h"
#include "objects/Providers.h"
#include "objects/SceneryController.h"
#include "objects/SecurityCamera.h"
#include "objects/SkinGeometry.h"
#include "objects/Trigger.h"

namespace {

using lightfoot::Configuration;
using lightfoot::ObstacleType;
using lightfoot::SwipeDirection;

// One folder to run the tests on. `name` becomes the last part of the test's name and `path` is
// handed to the loader.
struct ContentFolder {
  const char* name;
  const char* path;
};

// Test output shows the case's name, not the bytes of the struct.
void PrintTo(const ContentFolder& c, std::ostream* os) { *os << c.name; }

// Runs every test below once per content folder. The folder is loaded again for each test, so the
// tests share no state.
class ContentPlayabilityTest : public testing::TestWithParam<ContentFolder> {
 protected:
  // The order matters: components are registered first, then the folder given by the test
  // parameter is loaded. Broken content throws here, which fails the test before its body runs.
  ContentPlayabilityTest() {
    lightfoot::RegisterGameComponents(registry_);
    config_ = lightfoot::LoadContent(GetParam().path, store_, registry_);
  }

  // Every object of the tree, the root first.
  static std::vector<const engine::SceneObject*> Tree(const engine::SceneObject& root) {
    // The list doubles as the queue of a breadth-first walk: children are appended while the index
    // moves forward. It has to be an index, because push_back can reallocate the vector and
    // invalidate iterators.
    std::vector<const engine::SceneObject*> all{&root};
    for (size_t i = 0; i < all.size(); ++i) {
      for (const engine::Transform* child : all[i]->GetTransform().Children()) {
        all.push_back(&child->GetObject());
      }
    }
    return all;
  }

  template <class T>
  static int CountInTree(const engine::SceneObject& root) {
    int count = 0;
    for (const engine::SceneObject* object : Tree(root)) count += object->GetComponent<T>() ? 1 : 0;
    return count;
  }

  // Looks one level down only: neither the root nor a grandchild is counted, so a part placed
  // deeper in the tree is treated as absent.
  template <class T>
  static int CountOnDirectChildren(const engine::SceneObject& root) {
    int count = 0;
    for (const engine::Transform* child : root.GetTransform().Children()) {
      count += child->GetObject().GetComponent<T>() ? 1 : 0;
    }
    return count;
  }

  engine::ComponentRegistry registry_;
  engine::TemplateStore store_;
  Configuration config_;
};

// Derives the expected type from the folder part of a path: "Obstacles/MovableLasers/1" is cut at
// its last slash to "Obstacles/MovableLasers", which means Movable. Any folder not listed counts
// as Laser, so a new kind of obstacle needs its own line here.
ObstacleType TypeOfFolder(const std::string& path) {
  const std::string folder = path.substr(0, path.rfind('/'));
  if (folder == "Obstacles/MovableLasers") return ObstacleType::Movable;
  if (folder == "Obstacles/CombinedLasers") return ObstacleType::Combined;
  if (folder == "Obstacles/Cameras") return ObstacleType::Camera;
  if (folder == "Obstacles/Flamers") return ObstacleType::Flamer;
  if (folder == "Obstacles/Destructible") return ObstacleType::Destructible;
  return ObstacleType::Laser;
}

// Goes through every template below "Obstacles", first with the checks common to all kinds, then
// with those of its own kind. The ASSERTs stop the whole test, not just the current template,
// because the lines after them dereference what they checked.
TEST_P(ContentPlayabilityTest, EveryObstacleHasValidMovesAndParts) {
  const std::vector<std::string> paths = store_.List("Obstacles");
  ASSERT_FALSE(paths.empty());
  // Collects the types met on the way, so the end of the test can tell whether all six kinds occur
  // in the folder.
  std::set<ObstacleType> kinds;
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    const engine::SceneObject& root = *store_.Get(path);
    const auto* provider = root.GetComponent<lightfoot::ObstacleProvider>();
    ASSERT_NE(provider, nullptr);
    const auto& moves = provider->value.moves;
    EXPECT_FALSE(moves.empty());
    // The comparison is numeric, so it relies on Right and DownLeft being the first and last
    // directions in the order of the enumeration. A value outside that span is not a move a player
    // could make.
    for (SwipeDirection move : moves) {
      EXPECT_GE(static_cast<int>(move), static_cast<int>(SwipeDirection::Right));
      EXPECT_LE(static_cast<int>(move), static_cast<int>(SwipeDirection::DownLeft));
    }
    // A set drops duplicates, so the sizes differ if a move is listed twice: Up, Up gives 1
    // against 2.
    EXPECT_EQ(std::set<SwipeDirection>(moves.begin(), moves.end()).size(), moves.size());
    // The type stored in the provider and the folder must agree, since the loader test ties
    // folders to obstacle ids.
    EXPECT_EQ(provider->value.type, TypeOfFolder(path));
    kinds.insert(provider->value.type);
    EXPECT_NE(root.GetComponent<lightfoot::ObstacleController>(), nullptr);
    EXPECT_NE(root.GetComponent<ecs::ConvertToEntity>(), nullptr);
    // Pickups go to twice the anchors' world positions, which fits a root at half scale.
    EXPECT_EQ(root.GetTransform().localScale, glm::vec3(0.5f));
    // Nothing on the root can be touched: the hidden obstacle must not hurt.
    EXPECT_EQ(root.GetComponent<engine::Collider>(), nullptr);

    // Every hazard can be touched: a trigger has its volume beside it, or builds one (cameras).
    int triggers = 0;
    for (const engine::SceneObject* object : Tree(root)) {
      if (!object->GetComponent<lightfoot::Trigger>()) continue;
      ++triggers;
      EXPECT_TRUE(object->GetComponent<engine::Collider>() ||
                  object->GetComponent<lightfoot::SecurityCamera>())
          << object->name;
    }
    // Without this check an obstacle with no trigger at all would pass the loop above.
    EXPECT_GT(triggers, 0);

    switch (provider->value.type) {
      case ObstacleType::Movable:
        // The moving lasers have to be direct children of the root.
        EXPECT_GT(CountOnDirectChildren<lightfoot::MovableLaser>(root), 0);
        break;
      case ObstacleType::Camera: {
        // The cameras are read from the controller's own list, so a camera in the tree that is not
        // entered there does not count.
        const auto& cameras = root.GetComponent<lightfoot::ObstacleController>()->securityCameras;
        ASSERT_FALSE(cameras.empty());
        for (const auto& camera : cameras) {
          // The list holds references that can be empty, so each one is resolved and checked
          // before its nodes and its trigger are read.
          ASSERT_NE(camera.Get(), nullptr);
          EXPECT_EQ(camera.Get()->nodes.size(), 4u);
          const auto* trigger = camera.Get()->GetComponent<lightfoot::Trigger>();
          ASSERT_NE(trigger, nullptr);
          EXPECT_EQ(trigger->type, lightfoot::Trigger::Type::Camera);
        }
        break;
      }
      case ObstacleType::Flamer:
        EXPECT_GT(CountOnDirectChildren<lightfoot::Flamer>(root), 0);
        // Children without a Flamer are passed over; the check before the loop ensures that at
        // least one child has it. Each flamer needs its fire effect and one or more triggers.
        for (const engine::Transform* child : root.GetTransform().Children()) {
          const auto* flamer = child->GetObject().GetComponent<lightfoot::Flamer>();
          if (!flamer) continue;
          EXPECT_NE(flamer->fire.Get(), nullptr) << child->GetObject().name;
          EXPECT_FALSE(flamer->triggers.empty()) << child->GetObject().name;
        }
        break;
      case ObstacleType::Destructible: {
        int breakables = 0;
        for (const engine::Transform* child : root.GetTransform().Children()) {
          const auto* part = child->GetObject().GetComponent<lightfoot::DestructibleObject>();
          if (!part) continue;
          // Counts only the children that carry a DestructibleObject; plain decoration is skipped,
          // but one breakable part is required.
          ++breakables;
          EXPECT_TRUE(child->GetObject().CompareTag("DestructibleObject"));
          // An ASSERT, unlike the two checks after it, because the trigger is dereferenced below
          // for its type and its parent.
          ASSERT_NE(part->trigger.Get(), nullptr);
          EXPECT_NE(part->solid.Get(), nullptr);
          EXPECT_NE(part->frags.Get(), nullptr);
          const lightfoot::Trigger::Type type = part->trigger.Get()->type;
          EXPECT_TRUE(type == lightfoot::Trigger::Type::Glass ||
                      type == lightfoot::Trigger::Type::Wall);
          // The obstacle system breaks the DestructibleObject of the trigger's parent.
          EXPECT_EQ(part->trigger.Get()->GetTransform().Parent(),
                    &child->GetObject().GetTransform());
        }
        EXPECT_GT(breakables, 0);
        break;
      }
      // These two kinds need nothing beyond the common checks. They are listed instead of using a
      // default, so that a compiler can warn when a new type is left out.
      case ObstacleType::Laser:
      case ObstacleType::Combined:
        break;
    }
  }
  // Every kind of obstacle is there to be played.
  EXPECT_EQ(kinds.size(), 6u);
}

// Checks each skin against the whole set of animations the configuration can ask for, since any
// skin may have to play any move.
TEST_P(ContentPlayabilityTest, EverySkinPlaysEveryMoveAndCanBeHit) {
  // Holds pointers into config_, which stays unchanged during the test. The burned skin is a
  // separate field outside the list, so it is added by hand to get the same checks.
  std::vector<const Configuration::Skin*> skins;
  for (const auto& skin : config_.skins) skins.push_back(&skin);
  skins.push_back(&config_.burnedSkin);
  // The fixed names are needed whatever the configuration says; the animation of each configured
  // move is added to them on the next line.
  std::vector<std::string> states = {"Idle", "Run", "Death", "DeathRedCamera", "DeathGreenCloud"};
  for (const auto& move : config_.playerMoves) states.push_back(move.animation);
  for (const Configuration::Skin* skin : skins) {
    SCOPED_TRACE(skin->prefab.path);
    const engine::SceneObject* root = store_.Get(skin->prefab.path);
    ASSERT_NE(root, nullptr);
    const auto* animator = root->GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    for (const std::string& name : states) EXPECT_TRUE(animator->HasState(name)) << name;
    for (const auto& move : config_.playerMoves) {
      // A move whose state is missing passes this loop unnoticed, which is why HasState is checked
      // for all names beforehand.
      for (const auto& state : animator->states) {
        // A move follows the approach of its obstacle, not the clock.
        if (state.name == move.animation) {
          EXPECT_EQ(state.timeParameter, "playback") << state.name;
        }
      }
    }
    // The contact pass only looks at volumes of objects tagged "Player".
    int volumes = 0;
    for (const engine::SceneObject* object : Tree(*root)) {
      // Counts the volumes over the whole tree, so it does not matter which object carries the
      // collider, only that there is exactly one and that its object has the tag.
      if (object->GetComponent<engine::Collider>()) {
        EXPECT_TRUE(object->CompareTag("Player")) << object->name;
        ++volumes;
      }
    }
    EXPECT_EQ(volumes, 1);
    EXPECT_NE(root->GetComponent<lightfoot::SkinGeometry>(), nullptr);
    // An ASSERT, because the next line takes the child at index 1, the second one, which exists
    // only if there are two or more.
    ASSERT_GE(root->GetTransform().ChildCount(), 2u);
    EXPECT_GE(root->GetTransform().GetChild(1)->ChildCount(), 2u);  // the whole body, then pieces
  }
}

// Covers the templates the configuration names outside obstacles and skins. An optional list that
// is empty, such as the boosters or the props of a location, passes without a check.
TEST_P(ContentPlayabilityTest, PickupsLanesSceneryAndElevatorWork) {
  // Iterates over addresses so that the three separate fields share one loop without being copied.
  for (const auto* prefab : {&config_.keyPrefab, &config_.cluePrefab, &config_.giftPrefab}) {
    SCOPED_TRACE(prefab->path);
    const engine::SceneObject* root = store_.Get(prefab->path);
    ASSERT_NE(root, nullptr);
    EXPECT_NE(root->GetComponent<engine::Collider>(), nullptr);
  }
  const engine::SceneObject* key = store_.Get(config_.keyPrefab.path);
  // The component is asserted first because its fields are read further on; tag and component are
  // both required, and neither stands in for the other.
  ASSERT_NE(key->GetComponent<lightfoot::Key>(), nullptr);
  EXPECT_TRUE(key->CompareTag("Key"));
  const engine::SceneObject* clue = store_.Get(config_.cluePrefab.path);
  ASSERT_NE(clue->GetComponent<lightfoot::Clue>(), nullptr);
  EXPECT_TRUE(clue->CompareTag("Clue"));
  EXPECT_NE(clue->GetComponent<lightfoot::Clue>()->part.Get(), nullptr);
  EXPECT_NE(store_.Get(config_.giftPrefab.path)->GetComponent<lightfoot::Gift>(), nullptr);
  for (const auto& booster : config_.boosters) {
    const engine::SceneObject* root = store_.Get(booster.path);
    ASSERT_NE(root, nullptr) << booster.path;
    EXPECT_NE(root->GetComponent<lightfoot::Booster>(), nullptr) << booster.path;
    EXPECT_NE(root->GetComponent<engine::Collider>(), nullptr) << booster.path;
  }

  // Each location names its own lane, so lane and props are checked per location, with the id in
  // the trace.
  for (const auto& location : config_.locations) {
    SCOPED_TRACE(location.id);
    const engine::SceneObject* lane = store_.Get(location.lane.path);
    ASSERT_NE(lane, nullptr);
    const auto* scroll = lane->GetComponent<lightfoot::LevelScrollProvider>();
    ASSERT_NE(scroll, nullptr);
    // Lanes and props use the same provider and differ only in this type: Lane here, Scenery for
    // the props below.
    EXPECT_EQ(scroll->value.type, lightfoot::ComponentType::Lane);
    EXPECT_NE(lane->GetComponent<ecs::ConvertToEntity>(), nullptr);
    // Without its own props a location has a bare corridor; the game's locations all have some.
    const std::vector<std::string> props = store_.List("Props/" + location.id);
    // Props are found by folder name, "Props/" followed by the location's id, not through a field
    // of the configuration. Renaming a location without its folder would therefore leave this list
    // empty.
    for (const std::string& path : props) {
      const engine::SceneObject* prop = store_.Get(path);
      const auto* piece = prop->GetComponent<lightfoot::SceneryController>();
      ASSERT_NE(piece, nullptr) << path;
      // A width of zero or less is refused.
      EXPECT_GT(piece->width, 0.f) << path;
      const auto* provider = prop->GetComponent<lightfoot::LevelScrollProvider>();
      ASSERT_NE(provider, nullptr) << path;
      EXPECT_EQ(provider->value.type, lightfoot::ComponentType::Scenery) << path;
      EXPECT_NE(prop->GetComponent<ecs::ConvertToEntity>(), nullptr) << path;
    }
  }

  // The elevator is a single template for the whole configuration, so it is checked once, outside
  // the loop over the locations.
  const engine::SceneObject* elevator = store_.Get(config_.elevatorPrefab.path);
  ASSERT_NE(elevator, nullptr);
  const auto* controller = elevator->GetComponent<lightfoot::ElevatorController>();
  ASSERT_NE(controller, nullptr);
  // The animator is resolved before use, and it must have a state named exactly "Open".
  ASSERT_NE(controller->doorsAnimator.Get(), nullptr);
  EXPECT_TRUE(controller->doorsAnimator.Get()->HasState("Open"));
  EXPECT_NE(controller->wallRenderer.Get(), nullptr);
}

// The last argument names the cases, giving test names that end in /Installed and /Fixture instead
// of a running index. GoogleTest accepts only letters, digits and underscores in these names, and
// they must be unique within the suite.
INSTANTIATE_TEST_SUITE_P(Content, ContentPlayabilityTest,
                         testing::Values(ContentFolder{"Installed", LF_DATA_DIR},
                                         ContentFolder{"Fixture", LF_TEST_FIXTURES "/content"}),
                         [](const testing::TestParamInfo<ContentFolder>& folder) {
                           return std::string(folder.param.name);
                         });

}  // namespace
