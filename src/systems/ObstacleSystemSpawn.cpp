// The obstacle system's spawning: one obstacle with its projector, colours, clue letter, key and
// gifts; the timing-zone marker; scenery from the pool; and the child items (clue, key, booster)
// placed at the anchors of the obstacle's correct moves.
#include <algorithm>
#include <cmath>
#include <string>

#include <fmt/format.h>
#include <glm/vec3.hpp>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/TemplateStore.h"
#include "engine/animation/Animator.h"
#include "engine/render/Material.h"

#include "core/GameManager.h"
#include "objects/Booster.h"
#include "objects/Clue.h"
#include "objects/DestructibleObject.h"
#include "objects/Gift.h"
#include "objects/Key.h"
#include "objects/ObstacleController.h"
#include "objects/SceneryController.h"
#include "services/FirebaseManager.h"
#include "systems/ObstacleSystem.h"
#include "util/Extensions.h"

namespace lightfoot {

namespace {
// Height and extra distance of an obstacle's projector relative to the obstacle.
constexpr float ProjectorHeight = 13.5f;
// Added to the tutorial distance when AddProjector sets the projector's local z, so the projector
// stays this much farther back than the tutorial distance, whatever that is configured to be.
constexpr float ProjectorBackOffset = 7.f;
// Height of the timing-zone marker above its obstacle.
constexpr float TimingZoneHeight = 1.3f;
// The final gift of a gift level sits this far beyond the return-point anchor.
constexpr float FinalGiftOffset = 50.f;
// Child items sit at twice an anchor's world position (the obstacle templates' scale).
constexpr float AnchorScale = 2.f;
constexpr const char* CloneSuffix = "(Clone)";

// Returns null when the template store has nothing under the path, so each caller checks the
// result before use. The copy is made in the current engine's scene as a child of the given
// parent.
engine::SceneObject* Copy(const engine::TemplateRef& ref, engine::Transform* parent) {
  engine::Engine& engine = engine::Engine::Current();
  const engine::SceneObject* source = engine.Templates().Get(ref.path);
  if (!source) return nullptr;
  return engine.GetScene().Instantiate(*source, parent);
}

// Erases the first occurrence wherever it stands in the name, so "Wall(Clone)" becomes "Wall"; a
// name without the suffix is left as it is.
void RemoveCloneSuffix(std::string& name) {
  const size_t at = name.find(CloneSuffix);
  if (at != std::string::npos) name.erase(at, std::char_traits<char>::length(CloneSuffix));
}

// The two left diagonals count as left too; every other direction, including straight up and down,
// does not.
bool IsLeftHand(SwipeDirection direction) {
  return direction == SwipeDirection::Left || direction == SwipeDirection::UpLeft ||
         direction == SwipeDirection::DownLeft;
}

// The list must not be empty, as there would be no element to return. The size is passed as the
// upper bound and relies on Range leaving that bound out: three moves give index 0, 1 or 2.
SwipeDirection RandomOf(const std::vector<SwipeDirection>& moves) {
  return moves[static_cast<size_t>(Extensions::Range(0, static_cast<int>(moves.size())))];
}
// The letter model of `letter` among the alphabet's templates (named in lower case), or null.
const engine::SceneObject* FindLetterModel(const Configuration& config, const std::string& letter) {
  const engine::TemplateStore& templates = engine::Engine::Current().Templates();
  // Only the wanted letter is lowered, not the template's name, so "A" finds a model named "a" but
  // a model named "A" is never matched.
  const std::string lower = Extensions::Lower(letter);
  for (const engine::TemplateRef& ref : config.alphabet) {
    const engine::SceneObject* candidate = templates.Get(ref.path);
    if (candidate && candidate->name == lower) return candidate;
  }
  return nullptr;
}
}  // namespace

// Expects spawnObstacle to be the index of the given record already, because the record list,
// AddClue and AddGifts all read it and nothing here advances it. Returns null when the obstacle
// cannot be placed, and then none of the later steps run.
ObstacleController* ObstacleSystem::SpawnObstacle(const Configuration::Obstacle& obstacle,
                                                  bool /*preview*/) {
  GameManager& manager = *_gameManager;
  // Gift levels report the fixed word, and other levels the id of the record, or an empty string
  // if the level knows no id for it.
  std::string obstacleId = "Empty";
  if (!manager.IsGiftLevel())
    obstacleId = manager.GetCurrentLevel().GetObstacleId(obstacle).value_or("");
  // Set before anything is copied, so the key already names this obstacle if one of the steps
  // below fails.
  FirebaseManager::SetCustomKey("spawn_obstacle",
                                fmt::format("location: {0} level: {1} obstacle: {2}", LocationId(),
                                            manager.Level(), obstacleId));

  ObstacleController* controller = PlaceObstacle(obstacle);
  if (!controller) return nullptr;
  AddProjector(*controller);
  SetLaserColors(*controller, obstacle);
  // Runs after the projector and the laser colours are assigned, so Init finds both on the
  // controller.
  controller->Init(obstacle);
  // Ties the controller to its index in the level's obstacle list. RecordOf searches these pairs
  // later, when UpdateChildItems needs the clue anchor of this obstacle.
  spawnedRecords_.emplace_back(controller, spawnObstacle);
  SetWallMaterial(*controller);
  CheckTutorial();
  AddClue(*controller);
  AddKey(*controller, obstacle);
  if (manager.IsGiftLevel()) AddGifts(*controller);
  return controller;
}

// The configured distance is a gap from the last spawned obstacle, not a place in the world: with
// the last one at z 40 and a distance of 25, the new one stands at 65. Without a last obstacle it
// stands at 25.
ObstacleController* ObstacleSystem::PlaceObstacle(const Configuration::Obstacle& obstacle) {
  GameManager& manager = *_gameManager;
  float z = obstacle.distance;
  if (!obstacles.empty()) {
    if (ObstacleController* last = obstacles.back().Get()) z += last->GetTransform().Position().z;
  }
  // Stored before the template is looked up, so it holds this z even when the method goes on to
  // return null.
  distance = z;

  engine::SceneObject* object = Copy(obstacle.prefab, &manager.GetTransform());
  if (!object) {
    engine::Log::Error("Obstacle template {0} not found!", obstacle.prefab.path);
    return nullptr;
  }
  engine::Transform& transform = object->GetTransform();
  transform.SetPosition(glm::vec3(0.f, 0.f, z));
  // GLM's quaternion constructor takes w first, so this is the identity, and any rotation coming
  // from the template is dropped.
  transform.SetRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
  RemoveCloneSuffix(object->name);
  ObstacleController* controller = object->GetComponent<ObstacleController>();
  if (!controller) {
    engine::Log::Error("Obstacle {0} has no ObstacleController!", object->name);
    // Nothing knows of the copy yet, so it goes at once: left in the scene it would stay in the
    // corridor for good, and a deferred destroy would still let it start and convert.
    if (engine::Scene* scene = object->GetScene()) scene->DestroyImmediate(object);
    return nullptr;
  }

  const Configuration::Obstacle::Settings& shared = manager.Config().sharedObstacleSettings;
  // Both values depend on the obstacle's own gap, not on its world z. The second is that gap as a
  // share of the shared distance, such as 30 / 120 = 0.25; a shared distance of zero yields 0
  // instead of a division by zero.
  controller->SetDestructibleMotionMultiplier(
      shared.movableSpeedOverRange.Evaluate(obstacle.distance),
      shared.distance != 0.f ? obstacle.distance / shared.distance : 0.f);
  return controller;
}

void ObstacleSystem::AddProjector(ObstacleController& controller) {
  const Configuration& config = _gameManager->Config();
  engine::SceneObject* projectorCopy = Copy(config.projectorPrefab, &controller.GetTransform());
  if (!projectorCopy) return;
  controller.projector = projectorCopy;
  // Local to the obstacle, and negative z points back towards the obstacles spawned earlier. A
  // tutorial distance of 12 gives z = -(12 + 7) = -19.
  projectorCopy->GetTransform().localPosition = glm::vec3(
      0.f, ProjectorHeight, -(sharedObstacleSettings.tutorialDistance + ProjectorBackOffset));
}

// Random mode draws two colours from the shared list and Color mode takes the record's own pair.
// In any other mode, or with an empty random list, the controller keeps the colours it has.
void ObstacleSystem::SetLaserColors(ObstacleController& controller,
                                    const Configuration::Obstacle& obstacle) {
  const Configuration& config = _gameManager->Config();
  if (config.laserColorMode == LaserColorMode::Random) {
    const int colors = static_cast<int>(config.randomLaserColors.size());
    if (colors <= 0) return;
    const int start = Extensions::Range(0, colors);
    // With a single colour there is no other one to end with.
    const int end = colors > 1 ? Extensions::RandomExcept(colors, {start}) : start;
    controller.startColor = config.randomLaserColors[static_cast<size_t>(start)];
    controller.endColor = config.randomLaserColors[static_cast<size_t>(end)];
  } else if (config.laserColorMode == LaserColorMode::Color) {
    controller.startColor = obstacle.startColor;
    controller.endColor = obstacle.endColor;
  }
}

// Only destructibles whose trigger type is Wall are changed. A location without a wall material
// leaves them with what their template gave them.
void ObstacleSystem::SetWallMaterial(ObstacleController& controller) {
  const Configuration::Location* location = _gameManager->Location();
  if (!location || location->destructibleWallMaterial.Empty()) return;
  // Carries nothing but the name; one object is filled once and handed to each wall in turn.
  engine::Material material;
  material.name = location->destructibleWallMaterial.name;
  for (const auto& handle : controller.DestructibleObjects()) {
    DestructibleObject* destructible = handle.Get();
    if (destructible && destructible->TriggerType() == Trigger::Type::Wall) {
      destructible->Setup(material);
    }
  }
}

// Needs both a clue configured for the location and a letter on the record at spawnObstacle. The
// clue is only built here; UpdateChildItems later moves it to the anchor of a move.
void ObstacleSystem::AddClue(ObstacleController& controller) {
  GameManager& manager = *_gameManager;
  const Configuration& config = manager.Config();
  const Configuration::Level& level = manager.GetCurrentLevel();
  const Configuration::Location* location = manager.Location();
  // The clue letter of the record at the spawn index.
  const bool hasRecord =
      spawnObstacle >= 0 && spawnObstacle < static_cast<int>(level.obstacles.size());
  const std::string letter =
      hasRecord ? level.obstacles[static_cast<size_t>(spawnObstacle)].clue : std::string();
  if (!location || location->clue.empty() || letter.empty()) return;
  engine::SceneObject* clueObject = Copy(config.cluePrefab, &controller.GetTransform());
  if (!clueObject) return;
  const engine::SceneObject* model = FindLetterModel(config, letter);
  if (!model) {
    engine::Log::Warning("Letter {0} not found!", Extensions::Upper(letter));
    return;
  }
  engine::Transform& clueTransform = clueObject->GetTransform();
  engine::SceneObject* letterObject =
      engine::Engine::Current().GetScene().Instantiate(*model, &clueTransform);
  const glm::vec3 angles = clueTransform.EulerAngles();
  // Clears the turn about the vertical axis but keeps the other two angles, so the clue does not
  // inherit the heading of its obstacle.
  clueTransform.SetEulerAngles(glm::vec3(angles.x, 0.f, angles.z));
  engine::Transform& letterTransform = letterObject->GetTransform();
  // Scale, offset and half turn are set while the letter is still a direct child of the clue copy
  // and are measured against it. Set after the SetParent below, they would be measured against the
  // part instead.
  letterTransform.localScale = glm::vec3(1.5f);
  letterTransform.localPosition = glm::vec3(0.f, -0.5f, 0.f);
  letterTransform.SetLocalEulerAngles(glm::vec3(0.f, 180.f, 0.f));
  const Clue* clue = clueObject->GetComponent<Clue>();
  if (engine::SceneObject* part = clue ? clue->part.Get() : nullptr) {
    letterTransform.SetParent(&part->GetTransform(), true);
  }
  // The controller receives the first child of the clue copy, not the copy itself, so the order of
  // children in the clue template matters here.
  if (clueTransform.ChildCount() > 0) controller.clue = &clueTransform.GetChild(0)->GetObject();
}

// The first location never gets a key, and neither does a run with the location bonus flag set,
// whatever the record asks for.
void ObstacleSystem::AddKey(ObstacleController& controller,
                            const Configuration::Obstacle& obstacle) {
  GameManager& manager = *_gameManager;
  const Configuration& config = manager.Config();
  const Configuration::Location* location = manager.Location();
  // Compares addresses, not contents, so it works only while Location() returns a pointer into
  // config.locations; a copy of the first location would not be recognised.
  const bool firstLocation =
      location && !config.locations.empty() && location == &config.locations.front();
  if (manager.IsGetLocationBonus || !obstacle.key || firstLocation) return;
  if (engine::SceneObject* keyObject = Copy(config.keyPrefab, &controller.GetTransform())) {
    controller.key = keyObject;
  }
}

void ObstacleSystem::AddGifts(ObstacleController& controller) {
  GameManager& manager = *_gameManager;
  const Configuration& config = manager.Config();
  engine::Transform& transform = controller.GetTransform();
  const Player* player = FirstPlayer();
  const int anchorCount = player ? static_cast<int>(player->anchors.size()) : 0;
  if (engine::SceneObject* giftObject = Copy(config.giftPrefab, &transform)) {
    // Range leaves out its upper bound, so the value is 10, 20, 30, 40 or 50.
    if (Gift* gift = giftObject->GetComponent<Gift>())
      gift->Setup(false, 10 * Extensions::Range(1, 6));
    if (anchorCount > 1) {
      // Starts at 1, so the anchor at index 0 is never picked: five anchors give an index from 1
      // to 4. With fewer than two anchors the gift stays where its template puts it.
      const int k = Extensions::Range(1, anchorCount);
      if (engine::Transform* anchor = player->anchors[static_cast<size_t>(k)].Get()) {
        giftObject->GetTransform().localPosition = AnchorScale * anchor->Position();
      }
    }
  }
  // The last record of the level also carries the final gift, far beyond the return point.
  const int last = static_cast<int>(manager.GetCurrentLevel().obstacles.size()) - 1;
  // The test for a negative index is needed because an empty level makes last equal -1, which an
  // unset spawnObstacle of -1 would match.
  if (spawnObstacle < 0 || spawnObstacle != last) return;
  engine::SceneObject* finalObject = Copy(config.giftPrefab, &transform);
  if (!finalObject) return;
  finalGift = finalObject->GetComponent<Gift>();
  if (Gift* gift = finalGift.Get()) gift->Setup(true, 0);
  if (engine::Transform* anchor = Anchor(SwipeDirection::Down)) {
    glm::vec3 position = AnchorScale * anchor->Position();
    // Added after the doubling, so the 50 units are not scaled: an anchor at z 1 gives 2 + 50 =
    // 52.
    position.z += FinalGiftOffset;
    finalObject->GetTransform().localPosition = position;
  }
}

// Works on the first timing zone only. Both lights go off before anything else, so a null parent,
// a missing marker or the None hint all leave them dark.
void ObstacleSystem::SetTimimgZone(engine::Transform* parent, TimingZoneHint hint) {
  if (timingZoneFilter.IsEmpty()) return;
  TimingZone& zone = timingZoneFilter.Get1(0);
  if (engine::SceneObject* green = zone.green.Get()) green->SetActive(false);
  if (engine::SceneObject* red = zone.red.Get()) red->SetActive(false);
  engine::Transform* marker = zone.transform.Get();
  if (!marker) return;
  marker->SetParent(parent, true);
  if (!parent) return;
  // Must follow the SetParent call, since a local position is relative to the current parent. The
  // negative z puts the marker in front of the obstacle by the tutorial distance.
  marker->localPosition =
      glm::vec3(0.f, TimingZoneHeight, -sharedObstacleSettings.tutorialDistance);

  switch (hint) {
    case TimingZoneHint::None:
      return;  // stays hidden; timingZoneEnabled keeps its value
    case TimingZoneHint::Green:
      if (engine::SceneObject* green = zone.green.Get()) green->SetActive(true);
      break;
    case TimingZoneHint::Red:
      if (engine::SceneObject* red = zone.red.Get()) red->SetActive(true);
      break;
    case TimingZoneHint::Both:
      if (engine::SceneObject* green = zone.green.Get()) green->SetActive(true);
      if (engine::SceneObject* red = zone.red.Get()) red->SetActive(true);
      break;
  }
  timingZoneEnabled = true;
  if (engine::Animator* animator = zone.animator.Get()) animator->Play("TimingZoneEnabled");
}

void ObstacleSystem::SpawnScenery() {
  const Configuration& config = _gameManager->Config();
  // Each location has its own pool, found by its id. If the pool is missing or empty, the method
  // ends before touching spawnScenery or the position.
  ObjectPool::Pool* pool = GetPool("Props/" + LocationId());
  if (!pool || pool->Count() <= 0) return;

  if (SceneryController* previous = spawnScenery.Get()) {
    // Measured from the far edge of the previous piece: centre at 100, width 20 and a range of 5
    // give 100 + 10 + 5 = 115, which becomes the centre of the new piece.
    spawnSceneryPosition =
        previous->GetTransform().Position().z + previous->width * 0.5f + config.sceneryRange;
  } else {
    spawnSceneryPosition = 0.f;
  }

  engine::SceneObject* piece = pool->Spawn();
  SceneryController* scenery = piece ? piece->GetComponent<SceneryController>() : nullptr;
  // Stored even when null; the next call then takes the branch that starts from 0.
  spawnScenery = scenery;
  if (!piece) return;
  const float width = scenery ? scenery->width : 0.f;

  // Keep clear of the obstacles: one push forward at most.
  const float clearance = width * 0.5f + config.sceneryGap;
  for (const auto& handle : obstacles) {
    const ObstacleController* controller = handle.Get();
    if (!controller) continue;
    // With width 20 and a gap of 4 the clearance is 14. A piece at 115 is 10 away from an obstacle
    // at 105, so it moves to 129. The push is added to the piece's own position, and obstacles
    // later in the list are not looked at.
    if (std::abs(controller->GetTransform().Position().z - spawnSceneryPosition) < clearance) {
      spawnSceneryPosition += clearance;
      break;
    }
  }
  piece->GetTransform().SetPosition(glm::vec3(0.f, 0.f, spawnSceneryPosition));
}

// ---- Child items

Configuration::Obstacle* ObstacleSystem::RecordOf(const ObstacleController& controller) {
  auto& records = _gameManager->GetCurrentLevel().obstacles;
  // Matches by controller identity. The index is checked against the current level's list before
  // use, so a pair that does not fit that list yields null rather than a bad access.
  for (const auto& [handle, index] : spawnedRecords_) {
    if (handle == &controller && index >= 0 && index < static_cast<int>(records.size())) {
      // Points into the level's own list, so what the caller writes through it changes the level
      // data, and the pointer must not outlive a change to that list.
      return &records[static_cast<size_t>(index)];
    }
  }
  return nullptr;
}

// Handles each obstacle once, moving its clue or key to the anchor of one of its correct moves, or
// else trying to place a booster there.
void ObstacleSystem::UpdateChildItems() {
  if (obstacles.empty()) return;
  GameManager& manager = *_gameManager;

  for (auto [entity, obstacle] : obstacleFilter) {
    if (obstacle.updateChildItems) continue;
    // Set before the work, so an obstacle that ends the pass through the return below is not
    // handled again on the next call.
    obstacle.updateChildItems = true;
    obstacle.helperMoves = obstacle.moves;
    // Collects the moves taken by a clue or key, which PlaceBooster then leaves out.
    std::vector<SwipeDirection> occupied;

    ObstacleController* controller = ControllerOf(obstacle);
    engine::Transform* transform = obstacle.transform.Get();
    if (transform && !obstacle.moves.empty()) {
      // Copy the list: the walk does not change the children, but stays safe if it did.
      const std::vector<engine::Transform*> children = transform->Children();
      for (engine::Transform* child : children) {
        engine::SceneObject& object = child->GetObject();
        if (object.CompareTag("Clue")) {
          Clue* clue = object.GetComponent<Clue>();
          obstacle.clue = clue;
          SwipeDirection anchorMove = RandomOf(obstacle.moves);
          Configuration::Obstacle* record = controller ? RecordOf(*controller) : nullptr;
          // An anchor set on the record wins over the random move; None means the random one
          // stands.
          if (record && record->clueAnchor != SwipeDirection::None) anchorMove = record->clueAnchor;
          // Without an anchor for the move the clue keeps its position, yet the move is still
          // recorded as the important and occupied one.
          if (engine::Transform* anchor = Anchor(anchorMove)) {
            child->localPosition = AnchorScale * anchor->Position();
          }
          if (clue && IsLeftHand(anchorMove)) clue->isLeftSide = true;
          // A tutorial on this obstacle then prescribes the clue's move.
          if (record) record->tutorialMove = anchorMove;
          obstacle.importantMove = anchorMove;
          occupied.push_back(anchorMove);
          break;
        }
        if (object.CompareTag("Key")) {
          obstacle.key = object.GetComponent<Key>();
          const SwipeDirection anchorMove = RandomOf(obstacle.moves);
          if (engine::Transform* anchor = Anchor(anchorMove)) {
            child->localPosition = AnchorScale * anchor->Position();
          }
          obstacle.importantMove = anchorMove;
          occupied.push_back(anchorMove);
        }
      }
    }

    // Obstacles on initial and gift levels, and those holding a clue or key, never reach
    // PlaceBooster.
    if (manager.IsInitialLevel() || manager.IsGiftLevel() || obstacle.clue.Get() ||
        obstacle.key.Get()) {
      return;  // the remaining obstacles wait for the next frame
    }
    if (!controller || obstacle.moves.empty()) continue;
    // When only money boosters are spawned, about half of the obstacles get none.
    if (manager.Config().SpawnOnlyMoneyBooster && Extensions::Range(0, 2) == 0) continue;
    // Reached with a non-empty occupied list only if a child tagged as clue or key lacked the
    // matching component, since otherwise the check above has already returned.
    PlaceBooster(obstacle, *controller, occupied);
  }
}

// First picks the anchor, then narrows the configured boosters by mode, by what was spawned before
// and by the number of anchors left. If either list runs empty, the obstacle simply gets no
// booster.
void ObstacleSystem::PlaceBooster(Obstacle& obstacle, ObstacleController& controller,
                                  const std::vector<SwipeDirection>& occupied) {
  const Configuration& config = _gameManager->Config();
  const engine::TemplateStore& templates = engine::Engine::Current().Templates();

  // Moves reserved for boosters take precedence over the general list. This is a copy, so the
  // erasing below does not alter the obstacle.
  std::vector<SwipeDirection> anchors =
      obstacle.boosterMoves.empty() ? obstacle.moves : obstacle.boosterMoves;
  std::erase_if(anchors, [&](SwipeDirection move) {
    return std::find(occupied.begin(), occupied.end(), move) != occupied.end();
  });
  if (anchors.empty()) return;
  const SwipeDirection anchorMove = RandomOf(anchors);

  struct Candidate {
    const engine::SceneObject* source;
    Booster::Type type;
  };
  std::vector<Candidate> all;
  for (const engine::TemplateRef& ref : config.boosters) {
    // Templates that are missing or carry no Booster component are skipped, so every candidate's
    // source is non-null when it is copied further down.
    const engine::SceneObject* source = templates.Get(ref.path);
    const Booster* booster = source ? source->GetComponent<Booster>() : nullptr;
    if (booster) all.push_back({source, booster->type});
  }
  const auto keepOnly = [](std::vector<Candidate>& list, auto&& keep) {
    std::erase_if(list, [&](const Candidate& candidate) { return !keep(candidate.type); });
  };

  std::vector<Candidate> candidates;
  // This mode ignores both the limit per obstacle and the history of spawned types. Outside it, a
  // limit below 1 leaves the candidate list empty and nothing is placed.
  if (config.SpawnOnlyMoneyBooster) {
    candidates = all;
    keepOnly(candidates, [](Booster::Type type) {
      return type == Booster::Type::ExtraMoney || type == Booster::Type::Poison;
    });
  } else if (config.maxBoostersPerObstacle >= 1) {
    const auto moneyPlaced = std::count(spawnedBoosterTypes_.begin(), spawnedBoosterTypes_.end(),
                                        Booster::Type::ExtraMoney);
    candidates = all;
    // Allows two ExtraMoney boosters over the recorded history; once two are counted, the type is
    // no longer offered.
    if (moneyPlaced > 1) {
      keepOnly(candidates, [](Booster::Type type) { return type != Booster::Type::ExtraMoney; });
    }
    const auto last = lastAddedBoosterType_;
    // After a SlowDown or Poison, the next booster can only be ExtraTime or SpeedUp.
    if (last == Booster::Type::SlowDown || last == Booster::Type::Poison) {
      keepOnly(candidates, [](Booster::Type type) {
        return type == Booster::Type::ExtraTime || type == Booster::Type::SpeedUp;
      });
    }
  }
  // With a single anchor left there is no other move to offer beside it, so Poison is ruled out.
  // In the money-only mode this leaves ExtraMoney alone.
  if (anchors.size() == 1) {
    keepOnly(candidates, [](Booster::Type type) { return type != Booster::Type::Poison; });
  }
  if (candidates.empty()) return;

  const Candidate& chosen =
      candidates[static_cast<size_t>(Extensions::Range(0, static_cast<int>(candidates.size())))];
  engine::Transform* parent = obstacle.transform.Get();
  engine::SceneObject* object =
      engine::Engine::Current().GetScene().Instantiate(*chosen.source, parent);
  if (engine::Transform* anchor = Anchor(anchorMove)) {
    object->GetTransform().localPosition = AnchorScale * anchor->Position();
  }
  Booster* booster = object->GetComponent<Booster>();
  controller.boosters.emplace_back(object);
  spawnedBoosters.emplace_back(booster);
  lastAddedBooster = booster;
  // The type is kept by value next to the handles, so the rules above still know the history when
  // the booster object itself is gone.
  spawnedBoosterTypes_.push_back(chosen.type);
  lastAddedBoosterType_ = chosen.type;
}

}  // namespace lightfoot
