#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <gtest/gtest.h>

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/TemplateStore.h"
#include "engine/Time.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/MeshRenderer.h"

#include "ecs/Systems.h"
#include "ecs/World.h"
#include "ecs/scene/ConvertToEntity.h"

#include "content/Configuration.h"
#include "core/AnimationEvent.h"
#include "core/GameManager.h"
#include "core/Obstacle.h"
#include "core/Player.h"
#include "core/RunState.h"
#include "objects/Booster.h"
#include "objects/Clue.h"
#include "objects/ContactEffects.h"
#include "objects/ElevatorController.h"
#include "objects/GameComponents.h"
#include "objects/Gift.h"
#include "objects/Key.h"
#include "objects/ObjectPool.h"
#include "objects/ObstacleController.h"
#include "objects/Providers.h"
#include "objects/SceneryController.h"
#include "save/GameData.h"
#include "services/AnalyticsCapture.h"
#include "services/ServicesHarness.h"
#include "services/SoundManager.h"
#include "support/ScreenTree.h"
#include "support/SmallContent.h"
#include "systems/InputSystem.h"
#include "systems/LevelScrollSystem.h"
#include "systems/ObstacleSystem.h"
#include "systems/PlayerMovementSystem.h"
#include "systems/TimeScaleSystem.h"
#include "ui/GameScreen.h"
#include "ui/LevelCompleteScreen.h"
#include "ui/LevelFailedScreen.h"
#include "ui/UIManager.h"
#include "util/Extensions.h"

namespace systemstest {

using lightfoot::Configuration;
using lightfoot::GameManager;
using lightfoot::GameState;
using lightfoot::MoveState;
using lightfoot::SwipeDirection;

// Runs the frame group from the scene's frame calls, as the game's entry does.
class GroupRunner final : public engine::ComponentOf<GroupRunner> {
 public:
  ecs::Systems* group = nullptr;
  void OnFrame() override {
    if (group) group->Run();
  }
};

// Last system of a test group: records the animation requests every frame, just before the
// one-frame cleanup removes them.
class AnimationRecorder final : public ecs::RunSystem {
 public:
  void Run() override {
    for (auto [entity, request] : _requests) seen.push_back(request);
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& request : seen) names.push_back(request.animation);
    return names;
  }
  std::vector<lightfoot::AnimationEvent> seen;

 private:
  ecs::FilterField<lightfoot::AnimationEvent> _requests{this};
};

// What the run-system suites share: a headless engine with the local services, the player with
// its nine anchors and animator, the move table, and a frame group of the scene conversion, the
// systems a suite adds and the animation recorder, run each frame by a runner component. The
// suites below build their own configuration and scene from these pieces.
class GameSceneFixture : public testsupport::ServicesFixture {
 protected:
  // Anchor positions by SwipeDirection value; 4 (Down) is also the return point.
  static glm::vec3 AnchorAt(int index) {
    static const glm::vec3 positions[] = {{0.f, 0.f, 0.f},  {2.f, 0.f, 0.f},  {-2.f, 0.f, 0.f},
                                          {0.f, 2.f, 0.f},  {0.f, -.5f, 0.f}, {2.f, 2.f, 0.f},
                                          {-2.f, 2.f, 0.f}, {2.f, -1.f, 0.f}, {-2.f, -1.f, 0.f}};
    return positions[index];
  }

  explicit GameSceneFixture(std::uint32_t seed) {
    ecs::SceneConversionSystem::Pending().clear();
    lightfoot::Extensions::Seed(seed);
    // As in the game: template copies remap the handle fields of the registered types.
    lightfoot::RegisterGameComponents(registry_);
  }

  ~GameSceneFixture() override {
    if (group_) group_->Destroy();
    group_.reset();
    if (world_) world_->Destroy();
  }

  // One move per direction, named "Move<d>", each with its related-direction entry; jumps out of
  // range are allowed and the swipe helper never corrects unless a test says so.
  void AddPlayerMoves(float duration, float delay, float animationSpeed = 1.f) {
    config_.allowJumpOutOfRange = true;
    config_.correctSwipeChance = -1;
    config_.characterMotionMode = lightfoot::CharactersAnimationMode::Anchored;
    for (int d = 1; d <= 8; ++d) {
      Configuration::PlayerMove move;
      move.direction = static_cast<SwipeDirection>(d);
      move.animation = "Move" + std::to_string(d);
      move.moveSpeed = 10.f;
      move.returnSpeed = 10.f;
      move.animationSpeed = animationSpeed;
      move.duration = duration;
      move.delay = delay;
      config_.playerMoves.push_back(move);
      Configuration::RelatedDirection related;
      related.direction = move.direction;
      config_.relatedDirections.push_back(related);
    }
  }

  // The anchors and the player: `addStates` fills its animator, which then plays "Run"; with
  // `withBody` the player gets a body child. Marked for conversion.
  void BuildPlayer(const std::function<void(engine::Animator&)>& addStates, bool withBody) {
    engine::Scene& scene = Scene();
    engine::SceneObject* anchors = scene.CreateObject("Anchors");
    playerObject_ = scene.CreateObject("Player");
    animator_ = playerObject_->AddComponent<engine::Animator>();
    addStates(*animator_);
    animator_->Play("Run");
    auto* provider = playerObject_->AddComponent<lightfoot::PlayerProvider>();
    for (int i = 0; i <= 8; ++i) {
      engine::SceneObject* anchor =
          scene.CreateObject("Anchor" + std::to_string(i), &anchors->GetTransform());
      anchor->GetTransform().SetPosition(AnchorAt(i));
      provider->value.anchors.emplace_back(&anchor->GetTransform());
    }
    provider->value.animator = animator_;
    if (withBody) {
      provider->value.bodyTransform =
          &scene.CreateObject("Body", &playerObject_->GetTransform())->GetTransform();
    }
    playerObject_->AddComponent<ecs::ConvertToEntity>();
  }

  // The world and a group that starts with the scene conversion; the suite adds its systems.
  ecs::Systems& BeginGroup() {
    world_ = std::make_unique<ecs::World>();
    group_ = std::make_unique<ecs::Systems>(*world_);
    group_->Add<ecs::SceneConversionSystem>();
    return *group_;
  }

  // The recorder and the one-frame cleanup close the group, which then initialises.
  void EndGroup() {
    recorder_ = &group_->Add<AnimationRecorder>();
    group_->OneFrame<lightfoot::AnimationEvent>();
    group_->Init();
  }

  void AddGroupRunner() {
    Scene().CreateObject("Runner")->AddComponent<GroupRunner>()->group = group_.get();
  }

  lightfoot::Player& PlayerComponent() { return world_->GetFilter<lightfoot::Player>().Get1(0); }

  engine::ComponentRegistry registry_;
  Configuration config_;
  GameManager* manager_ = nullptr;
  lightfoot::RunState* runState_ =
      nullptr;  // on the game manager's object, as the systems share it
  lightfoot::UIManager* ui_ = nullptr;
  lightfoot::SoundManager* sound_ = nullptr;
  engine::SceneObject* playerObject_ = nullptr;
  engine::Animator* animator_ = nullptr;
  std::unique_ptr<ecs::World> world_;
  std::unique_ptr<ecs::Systems> group_;
  AnimationRecorder* recorder_ = nullptr;
};

// A small game scene for the player's run-systems: the player, the game manager with a
// configuration built here, the screen manager with the in-level screen, and the four
// run-systems in their frame order behind the scene conversion.
class SystemsFixture : public GameSceneFixture {
 protected:
  SystemsFixture() : GameSceneFixture(1234) { BuildConfiguration(); }

  void BuildConfiguration() {
    config_.SetBaseGameSpeed(20.f);
    config_.mainAnchor = {0.f, 0.f, 0.f};
    AddPlayerMoves(/*duration=*/0.5f, /*delay=*/0.1f, /*animationSpeed=*/1.5f);
    testsupport::AddLocation(config_, "city").lane.path = "Lanes/City";
  }

  Configuration::RelatedDirection& Related(SwipeDirection direction) {
    return config_.relatedDirections[static_cast<size_t>(direction) - 1];
  }

  // Builds the scene and the group, then runs one frame so the marked objects become entities.
  void BuildScene(float axisRange = 0.2f) {
    engine::Scene& scene = Scene();

    engine::SceneObject* managerObject = scene.CreateObject("GameManager");
    manager_ = managerObject->AddComponent<GameManager>();
    runState_ = managerObject->AddComponent<lightfoot::RunState>();
    manager_->runState = runState_;
    manager_->SetConfig(&config_);

    engine::SceneObject* uiObject = scene.CreateObject("UI");
    ui_ = uiObject->AddComponent<lightfoot::UIManager>();
    gameScreen_ = scene.CreateObject("GameScreen", &uiObject->GetTransform())
                      ->AddComponent<lightfoot::GameScreen>();
    ui_->screens.emplace_back(gameScreen_);

    // Two one-second effects: 0 the running sound, 1 the move sound.
    engine::SceneObject* soundObject = scene.CreateObject("Sound");
    sound_ = soundObject->AddComponent<lightfoot::SoundManager>();
    sound_->soundSource = soundObject->AddComponent<engine::AudioSource>();
    for (const char* name : {"run", "move"}) {
      auto clip = std::make_shared<engine::AudioClip>();
      clip->name = name;
      clip->samples.assign(static_cast<size_t>(clip->sampleRate), 0.f);
      sound_->sounds.push_back(clip);
    }

    BuildPlayer(
        [](engine::Animator& animator) {
          for (const char* state : {"Run", "Idle", "Move1"}) {
            animator.AddState(state, engine::AnimationClip(state, 1.f, true));
          }
        },
        /*withBody=*/false);

    ecs::Systems& group = BeginGroup();
    group.Inject(ui_).Inject(manager_).Inject(sound_).Inject(runState_);
    timeScale_ = &group.Add<lightfoot::TimeScaleSystem>();
    input_ = &group.Add<lightfoot::InputSystem>(30.f, 0.5f, axisRange);
    movement_ = &group.Add<lightfoot::PlayerMovementSystem>();
    scroll_ = &group.Add<lightfoot::LevelScrollSystem>(6, 63.86f);
    EndGroup();

    AddGroupRunner();
    Step();
    ASSERT_EQ(world_->GetFilter<lightfoot::Player>().Count(), 1);
  }

  // Start, then Play, as a level begins.
  void StartPlay() {
    manager_->SetState(GameState::Start);
    manager_->SetState(GameState::Play);
    Step();
    recorder_->seen.clear();
  }

  ecs::Entity PlayerEntity() { return world_->GetFilter<lightfoot::Player>().GetEntity(0); }
  engine::Transform& PlayerTransform() { return playerObject_->GetTransform(); }

  // A swipe of `travel` pixels from the middle of the screen, held `framesHeld` frames, then run
  // up to and including the release frame.
  void SwipeNow(glm::vec2 travel, int framesHeld = 3) {
    const glm::vec2 from{540.f, 960.f};
    Swipe(from, from + travel, framesHeld);
    Step(framesHeld + 1);
  }

  lightfoot::GameScreen* gameScreen_ = nullptr;
  lightfoot::TimeScaleSystem* timeScale_ = nullptr;
  lightfoot::InputSystem* input_ = nullptr;
  lightfoot::PlayerMovementSystem* movement_ = nullptr;
  lightfoot::LevelScrollSystem* scroll_ = nullptr;
};

// A small game scene for the obstacle system: the game manager over fresh saved progress with a
// configuration built here, the full screen tree, the player with its anchors, the timing-zone
// marker, a scenery pool, and obstacle, pickup, letter, booster and elevator templates made in
// code. The group is the scene conversion, the obstacle system and the recorder.
//
// Locations: "city" (the first; three plain obstacles per level) and "harbor" (clue word "AB";
// level 0 carries the letters a and b and a key). Obstacles are 30 units apart and move at
// 20 units per second (1/3 unit per frame).
class ObstacleSystemFixture : public GameSceneFixture {
 protected:
  using Booster = lightfoot::Booster;
  using Obstacle = lightfoot::Obstacle;
  using ObstacleController = lightfoot::ObstacleController;

  static constexpr float Speed = 20.f;
  static constexpr float Spacing = 30.f;

  ObstacleSystemFixture() : GameSceneFixture(4321) {
    BuildTemplates();
    BuildConfiguration();
  }

  // ---- Content

  static Configuration::Obstacle Record(const std::string& prefab, std::string clue = {},
                                        bool key = false) {
    Configuration::Obstacle record;
    record.prefab.path = prefab;
    record.clue = std::move(clue);
    record.key = key;
    return record;
  }

  static Configuration::Level MakeLevel(std::vector<Configuration::Obstacle> records) {
    Configuration::Level level;
    for (size_t i = 0; i < records.size(); ++i) {
      level.data +=
          (i ? "/" : "") + records[i].prefab.path.substr(records[i].prefab.path.rfind('/') + 1);
    }
    level.obstacles = std::move(records);
    level.obstacleReward = 2;
    level.clueReward = 5;
    return level;
  }

  void BuildConfiguration() {
    config_.SetBaseGameSpeed(Speed);
    config_.endLevelWithElevator = true;
    config_.laserColorMode = lightfoot::LaserColorMode::Random;
    config_.randomLaserColors = {engine::Color{1.f, 0.f, 0.f, 1.f},
                                 engine::Color{0.f, 1.f, 0.f, 1.f},
                                 engine::Color{0.f, 0.f, 1.f, 1.f}};
    config_.floatingMessages = {"nice", "great"};
    config_.obstacleRewardByLevel = engine::Curve::Constant(1.f, 100.f);
    config_.SpawnOnlyMoneyBooster = false;
    config_.maxBoostersPerObstacle = 0;  // no boosters unless a test wants them
    config_.projectorPrefab.path = "Level/Projector";
    config_.elevatorPrefab.path = "Level/Elevator";
    config_.cluePrefab.path = "Pickups/Clue";
    config_.keyPrefab.path = "Pickups/Key";
    config_.giftPrefab.path = "Pickups/Gift";
    config_.alphabet = {{"Letters/a"}, {"Letters/b"}};
    config_.burnedSkin.id = "burned";

    Configuration::Obstacle::Settings& shared = config_.sharedObstacleSettings;
    shared.distance = Spacing;
    shared.selectDistance = 25.f;
    shared.tutorialDistance = 12.f;
    shared.minDistance = 8.f;
    shared.criticalDistance = 4.f;
    shared.enterDistance = 10.f;
    shared.exitDistance = 5.f;
    shared.slowMotionDistance = 0.f;  // no slow motion unless a test wants it
    shared.enableFlamersDistance = 6.f;
    shared.projectorMoveSpeed = 10.f;

    Configuration::Location& city = testsupport::AddLocation(config_, "city");
    city.lane.path = "Lanes/City";
    for (int i = 0; i < 2; ++i) {
      city.levels.push_back(MakeLevel(
          {Record("Obstacles/Laser"), Record("Obstacles/Laser"), Record("Obstacles/Laser")}));
    }

    Configuration::Location& harbor = testsupport::AddLocation(config_, "harbor");
    harbor.clue = "AB";
    harbor.lane.path = "Lanes/City";
    harbor.levels.push_back(
        MakeLevel({Record("Obstacles/Laser", "a"), Record("Obstacles/Laser", "", true),
                   Record("Obstacles/Laser", "b")}));
    harbor.levels.push_back(MakeLevel({Record("Obstacles/Laser"), Record("Obstacles/Laser")}));

    config_.giftLevel = MakeLevel({Record("Obstacles/Empty"), Record("Obstacles/Empty")});

    testsupport::AddSkin(config_, "agent");
  }

  // ---- Templates

  // `linkController` false leaves the provider's laserColor empty, as some content does.
  engine::SceneObject* MakeObstacleTemplate(const std::string& path,
                                            std::vector<SwipeDirection> moves,
                                            lightfoot::ObstacleType type,
                                            bool linkController = true) {
    engine::TemplateStore& store = Engine().Templates();
    engine::SceneObject* root = store.Create(path, path.substr(path.rfind('/') + 1));
    auto* controller = root->AddComponent<ObstacleController>();
    auto* provider = root->AddComponent<lightfoot::ObstacleProvider>();
    provider->value.type = type;
    provider->value.moves = std::move(moves);
    if (linkController) provider->value.laserColor = controller;
    root->AddComponent<ecs::ConvertToEntity>();
    store.CreateChild(*root, "Beam")->AddComponent<engine::MeshRenderer>();
    return root;
  }

  void BuildTemplates() {
    engine::TemplateStore& store = Engine().Templates();
    using lightfoot::ObstacleType;
    MakeObstacleTemplate("Obstacles/Laser", {SwipeDirection::Left, SwipeDirection::Up},
                         ObstacleType::Laser);
    MakeObstacleTemplate("Obstacles/Empty", {SwipeDirection::Down}, ObstacleType::Laser);
    MakeObstacleTemplate(
        "Obstacles/Wide",
        {SwipeDirection::Left, SwipeDirection::Right, SwipeDirection::Up, SwipeDirection::UpLeft},
        ObstacleType::Camera);
    MakeObstacleTemplate("Obstacles/Single", {SwipeDirection::Right}, ObstacleType::Movable);

    store.Create("Level/Projector", "Projector");
    engine::SceneObject* elevator = store.Create("Level/Elevator", "Elevator");
    elevator->AddComponent<lightfoot::ElevatorController>()->wallRenderer =
        store.CreateChild(*elevator, "Wall")->AddComponent<engine::MeshRenderer>();

    engine::SceneObject* lane = store.Create("Lanes/City", "Lane");
    auto* wall = store.CreateChild(*lane, "left wall")->AddComponent<engine::MeshRenderer>();
    wall->material.name = "brick";

    engine::SceneObject* clue = store.Create("Pickups/Clue", "Clue");
    clue->tag = "Clue";
    auto* clueComponent = clue->AddComponent<lightfoot::Clue>();
    engine::SceneObject* holder = store.CreateChild(*clue, "Holder");
    clueComponent->part = store.CreateChild(*holder, "Part");
    clueComponent->tutorialLeft = store.CreateChild(*clue, "TutorialLeft");
    clueComponent->tutorialRight = store.CreateChild(*clue, "TutorialRight");

    engine::SceneObject* key = store.Create("Pickups/Key", "Key");
    key->tag = "Key";
    key->AddComponent<lightfoot::Key>();

    store.Create("Pickups/Gift", "Gift")->AddComponent<lightfoot::Gift>();
    store.Create("Letters/a", "a");
    store.Create("Letters/b", "b");

    for (auto [path, type] : {std::pair{"Boosters/Time", Booster::Type::ExtraTime},
                              std::pair{"Boosters/Money", Booster::Type::ExtraMoney},
                              std::pair{"Boosters/SpeedUp", Booster::Type::SpeedUp},
                              std::pair{"Boosters/SlowDown", Booster::Type::SlowDown},
                              std::pair{"Boosters/Shield", Booster::Type::Shield},
                              std::pair{"Boosters/Poison", Booster::Type::Poison}}) {
      store.Create(path, std::string(path).substr(9))->AddComponent<Booster>()->type = type;
      config_.boosters.push_back({path});
    }

    engine::SceneObject* crate = store.Create("Props/city/Crate", "Crate");
    crate->AddComponent<lightfoot::SceneryController>()->width = 4.f;
    crate->AddComponent<lightfoot::LevelScrollProvider>()->value.type =
        lightfoot::ComponentType::Scenery;
    crate->AddComponent<ecs::ConvertToEntity>();
  }

  // ---- Scene

  // Builds the scene and the group, initialises the managers in the start-up order and runs one
  // frame so the player and the timing-zone marker become entities. With `withMovement` the
  // time scale, the swipe input and the player movement run before the obstacle system, as in the
  // game.
  void BuildScene(bool withMovement = false) {
    engine::Scene& scene = Scene();

    engine::SceneObject* managerObject = scene.CreateObject("GameManager");
    gameData_ = managerObject->AddComponent<lightfoot::GameData>();
    manager_ = managerObject->AddComponent<GameManager>();
    runState_ = managerObject->AddComponent<lightfoot::RunState>();
    manager_->runState = runState_;
    manager_->SetConfig(&config_);
    manager_->snapMoveTarget = &scene.CreateObject("SnapTarget")->GetTransform();
    ui_ = testsupport::MakeScreenTree(scene);
    manager_->ui = ui_;

    sound_ = scene.CreateObject("SoundManager")->AddComponent<lightfoot::SoundManager>();

    engine::SceneObject* poolObject = scene.CreateObject("Pool");
    pool_ = poolObject->AddComponent<lightfoot::ObjectPool>();
    lightfoot::ObjectPool::Data props;
    props.path = "Props/city";
    props.size = 12;  // room for every piece of a level
    props.prefabs = {{"Props/city/Crate"}};
    pool_->data.push_back(props);
    pool_->Initialize();

    BuildPlayer(
        [](engine::Animator& animator) {
          for (const char* state : {"Run", "Idle"}) {
            animator.AddState(state, engine::AnimationClip(state, 1.f, true));
          }
          for (int d = 1; d <= 8; ++d) {
            const std::string state = "Move" + std::to_string(d);
            animator.AddState(state, engine::AnimationClip(state, 0.3f, false));
          }
        },
        /*withBody=*/true);

    engine::SceneObject* zone = scene.CreateObject("TimingZone");
    zoneAnimator_ = zone->AddComponent<engine::Animator>();
    for (const char* state :
         {"Idle", "TimingZoneEnabled", "TimingZoneDisabled", "TimingZoneWarning"}) {
      zoneAnimator_->AddState(state, engine::AnimationClip(state, 1.f, true));
    }
    auto* zoneProvider = zone->AddComponent<lightfoot::TimingZoneProvider>();
    zoneProvider->value.animator = zoneAnimator_;
    green_ = scene.CreateObject("Green", &zone->GetTransform());
    red_ = scene.CreateObject("Red", &zone->GetTransform());
    zoneProvider->value.green = green_;
    zoneProvider->value.red = red_;
    zone->AddComponent<ecs::ConvertToEntity>();
    zone_ = &zone->GetTransform();

    ecs::Systems& group = BeginGroup();
    group.Inject(gameData_).Inject(pool_).Inject(ui_).Inject(manager_).Inject(sound_).Inject(
        runState_);
    if (withMovement) {
      // The move table the player movement needs.
      AddPlayerMoves(/*duration=*/0.3f, /*delay=*/0.05f);
      group.Add<lightfoot::TimeScaleSystem>();
      group.Add<lightfoot::InputSystem>(30.f, 0.5f, 0.2f);
      group.Add<lightfoot::PlayerMovementSystem>();
    }
    system_ = &group.Add<lightfoot::ObstacleSystem>();
    EndGroup();

    gameData_->Initialize(config_);
    ui_->Initialize(gameData_, manager_, nullptr);
    manager_->Initialize(gameData_);
    lightfoot::SubscribeContactEffects(*manager_);
    sound_->Initialize();

    AddGroupRunner();
    Step();
    ASSERT_EQ(world_->GetFilter<lightfoot::Player>().Count(), 1);
    ASSERT_EQ(world_->GetFilter<lightfoot::TimingZone>().Count(), 1);
  }

  // Puts the game at a location and level (not a gift level) without a state change.
  void GoTo(int location, int level) {
    manager_->SetLocation(&config_.locations[static_cast<size_t>(location)]);
    manager_->SetLevel(level);
  }

  // Start (level set-up) and one frame, then Play and `playFrames` frames.
  void StartLevel(int playFrames = 2) {
    manager_->SetState(GameState::Start);
    Step();
    manager_->SetLevelTime(30.f);
    manager_->SetState(GameState::Play);
    Step(playFrames);
  }

  // Frames until `condition` holds (at most `maxFrames`).
  bool StepWhile(const std::function<bool()>& running, int maxFrames = 2000) {
    for (int frame = 0; frame < maxFrames && running(); ++frame) Step();
    return !running();
  }

  // The obstacle components in filter (spawn) order.
  std::vector<Obstacle*> Obstacles() {
    std::vector<Obstacle*> found;
    for (auto [entity, obstacle] : world_->GetFilter<Obstacle>()) found.push_back(&obstacle);
    return found;
  }
  int ObstacleEntities() { return world_->GetFilter<Obstacle>().Count(); }

  static bool Revealed(const ObstacleController& controller) {
    const engine::Transform* beam = controller.GetTransform().Find("Beam");
    const auto* renderer = beam ? beam->GetObject().GetComponent<engine::MeshRenderer>() : nullptr;
    return renderer && renderer->IsEnabled();
  }

  template <typename T>
  static std::vector<T*> Children(const engine::Transform& parent) {
    std::vector<T*> found;
    for (const engine::Transform* child : parent.Children()) {
      if (T* component = child->GetObject().GetComponent<T>()) found.push_back(component);
    }
    return found;
  }

  template <typename Screen>
  Screen& ScreenOf() {
    return *ui_->GetScreen<Screen>();
  }

  lightfoot::AnalyticsCapture analytics_;
  lightfoot::GameData* gameData_ = nullptr;
  lightfoot::ObjectPool* pool_ = nullptr;
  engine::Animator* zoneAnimator_ = nullptr;
  engine::SceneObject* green_ = nullptr;
  engine::SceneObject* red_ = nullptr;
  engine::Transform* zone_ = nullptr;
  lightfoot::ObstacleSystem* system_ = nullptr;
};

}  // namespace systemstest

// The obstacle suites' own names.
namespace obstaclestest {
using lightfoot::Booster;
using lightfoot::Configuration;
using lightfoot::GameManager;
using lightfoot::GameState;
using lightfoot::Obstacle;
using lightfoot::ObstacleController;
using lightfoot::ObstacleSystem;
using lightfoot::SwipeDirection;
using lightfoot::TimingZoneHint;
using systemstest::ObstacleSystemFixture;
}  // namespace obstaclestest
