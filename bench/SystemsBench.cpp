// One frame of play with the character moving between its anchors and the corridor scrolling:
// the four run-systems behind the scene conversion, driven from the scene's frame calls as the
// game's entry drives them. Every heap allocation of the process goes through the counting
// operator new of CountingAllocator.cpp, so the benchmark reports how many a steady frame makes,
// both for the whole engine frame and for the run of the system group alone, and fails when the
// group allocates at all.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/SceneObject.h"
#include "engine/animation/Animator.h"

#include "ecs/Systems.h"
#include "ecs/World.h"
#include "ecs/scene/ConvertToEntity.h"

#include "CountingAllocator.h"
#include "content/Configuration.h"
#include "core/AnimationEvent.h"
#include "core/GameManager.h"
#include "core/RunState.h"
#include "objects/Providers.h"
#include "systems/InputSystem.h"
#include "systems/LevelScrollSystem.h"
#include "systems/PlayerMovementSystem.h"
#include "systems/TimeScaleSystem.h"
#include "util/Extensions.h"

namespace {

using namespace lightfoot;

// Runs the group each frame and counts the allocations made inside its run.
class GroupDriver final : public engine::ComponentOf<GroupDriver> {
 public:
  ecs::Systems* group = nullptr;
  std::uint64_t groupAllocations = 0;

  void OnFrame() override {
    if (!group) return;
    const std::uint64_t before = bench::AllocationCount();
    group->Run();
    groupAllocations += bench::AllocationCount() - before;
  }
};

constexpr float FrameTime = 1.f / 60.f;
constexpr int LanesCount = 6;
constexpr float LaneStep = 63.86f;
constexpr int SceneryCount = 40;

// The scene of one running level: the player with anchors and an animator, the game manager
// with a configuration made here, six lanes and some scenery.
class PlayScene {
 public:
  PlayScene() {
    dataDir_ = std::filesystem::temp_directory_path() / "lightfoot-bench-systems";
    engine::EngineSettings settings;
    settings.dataPath = dataDir_.string();
    engine_ = std::make_unique<engine::Engine>(settings);
    ecs::SceneConversionSystem::Pending().clear();
    Extensions::Seed(7);
    BuildConfiguration();
    BuildObjects();
    BuildGroup();

    manager_->SetLocation(&config_.locations[0]);
    manager_->SetState(GameState::Start);
    manager_->SetState(GameState::Play);
    runState_->isRunning = true;
  }

  ~PlayScene() {
    group_->Destroy();
    group_.reset();
    world_->Destroy();
    engine_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(dataDir_, ignored);
  }

  // One frame; every 40th frame starts a swipe that is released 4 frames later, alternating
  // right and left, so a move is always under way.
  void Frame() {
    const int phase = frame_ % 40;
    engine::InputState& input = engine_->GetInput();
    const glm::vec2 from{540.f, 960.f};
    const float side = (frame_ / 40) % 2 == 0 ? 1.f : -1.f;
    if (phase == 0) input.QueuePress(from);
    if (phase == 4) input.QueueRelease(from + glm::vec2(200.f * side, 0.f));
    engine_->RunFrame(FrameTime);
    ++frame_;
  }

  std::uint64_t GroupAllocations() const { return driver_->groupAllocations; }
  int LaneEntities() { return world_->GetFilter<LevelScroll>().Count(); }
  MoveState PlayerMoveState() { return world_->GetFilter<Player>().Get1(0).moveState; }

 private:
  void BuildConfiguration() {
    config_.SetBaseGameSpeed(20.f);
    config_.allowJumpOutOfRange = true;
    config_.correctSwipeChance = -1;  // no helper corrections: they log by design
    config_.characterMotionMode = CharactersAnimationMode::Anchored;
    for (int d = 1; d <= 8; ++d) {
      Configuration::PlayerMove move;
      move.direction = static_cast<SwipeDirection>(d);
      move.animation = "Move" + std::to_string(d);
      move.moveSpeed = 12.f;
      move.returnSpeed = 12.f;
      move.duration = 0.2f;
      move.delay = 0.05f;
      config_.playerMoves.push_back(move);
      Configuration::RelatedDirection related;
      related.direction = move.direction;
      config_.relatedDirections.push_back(related);
    }
    Configuration::Location location;
    location.id = "city";
    location.lane.path = "Lanes/City";
    config_.locations.push_back(location);

    engine::SceneObject* lane = engine_->Templates().Create("Lanes/City", "Lane");
    lane->GetTransform().localPosition = {0.f, 0.f, -20.f};
    lane->AddComponent<LevelScrollProvider>()->value.type = ComponentType::Lane;
    lane->AddComponent<ecs::ConvertToEntity>();
  }

  void BuildObjects() {
    engine::Scene& scene = engine_->GetScene();
    engine::SceneObject* managers = scene.CreateObject("GameManager");
    manager_ = managers->AddComponent<GameManager>();
    manager_->SetConfig(&config_);
    runState_ = managers->AddComponent<RunState>();
    manager_->runState = runState_;

    engine::SceneObject* anchors = scene.CreateObject("Anchors");
    engine::SceneObject* player = scene.CreateObject("Player");
    auto* animator = player->AddComponent<engine::Animator>();
    animator->AddState("Run", engine::AnimationClip("Run", 1.f, true));
    animator->Play("Run");
    auto* provider = player->AddComponent<PlayerProvider>();
    for (int i = 0; i <= 8; ++i) {
      engine::SceneObject* anchor = scene.CreateObject("Anchor", &anchors->GetTransform());
      anchor->GetTransform().SetPosition(
          {i % 2 == 0 ? -2.f : 2.f, 0.5f * static_cast<float>(i % 3), 0.f});
      provider->value.anchors.emplace_back(&anchor->GetTransform());
    }
    provider->value.animator = animator;
    player->AddComponent<ecs::ConvertToEntity>();

    for (int i = 0; i < SceneryCount; ++i) {
      engine::SceneObject* prop = scene.CreateObject("Prop");
      prop->GetTransform().SetPosition(
          {i % 2 == 0 ? -4.f : 4.f, 0.f, 10.f * static_cast<float>(i)});
      prop->AddComponent<LevelScrollProvider>()->value.type = ComponentType::Scenery;
      prop->AddComponent<ecs::ConvertToEntity>();
    }
  }

  void BuildGroup() {
    world_ = std::make_unique<ecs::World>();
    group_ = std::make_unique<ecs::Systems>(*world_);
    group_->Add<ecs::SceneConversionSystem>();
    group_->Inject(manager_).Inject(runState_);
    group_->Add<TimeScaleSystem>();
    group_->Add<InputSystem>(30.f, 0.5f, 0.2f);
    group_->Add<PlayerMovementSystem>();
    group_->Add<LevelScrollSystem>(LanesCount, LaneStep);
    group_->OneFrame<AnimationEvent>();
    group_->Init();
    driver_ = engine_->GetScene().CreateObject("Driver")->AddComponent<GroupDriver>();
    driver_->group = group_.get();
  }

  std::filesystem::path dataDir_;
  std::unique_ptr<engine::Engine> engine_;
  Configuration config_;
  GameManager* manager_ = nullptr;
  RunState* runState_ = nullptr;
  GroupDriver* driver_ = nullptr;
  std::unique_ptr<ecs::World> world_;
  std::unique_ptr<ecs::Systems> group_;
  int frame_ = 0;
};

void BM_PlayFrameMovingAndScrolling(benchmark::State& state) {
  PlayScene scene;
  // Warm up: conversion of the scene, the lanes, pools and filters at their working size, and
  // several full swipe cycles.
  for (int i = 0; i < 400; ++i) scene.Frame();
  if (scene.LaneEntities() != LanesCount + SceneryCount) {
    state.SkipWithError("the corridor did not convert");
    return;
  }

  // Shows that the counter sees the allocations at all (building the scene makes many).
  state.counters["setup_allocs"] = static_cast<double>(bench::AllocationCount());
  const std::uint64_t frameAllocationsBefore = bench::AllocationCount();
  const std::uint64_t groupAllocationsBefore = scene.GroupAllocations();
  std::int64_t frames = 0;
  int framesMoving = 0;
  for (auto _ : state) {
    scene.Frame();
    ++frames;
    if (scene.PlayerMoveState() != MoveState::None) ++framesMoving;
  }
  const auto frameAllocations =
      static_cast<double>(bench::AllocationCount() - frameAllocationsBefore);
  const auto groupAllocations =
      static_cast<double>(scene.GroupAllocations() - groupAllocationsBefore);
  state.counters["allocs_per_frame"] = frameAllocations / static_cast<double>(frames);
  state.counters["system_allocs_per_frame"] = groupAllocations / static_cast<double>(frames);
  state.counters["moving_share"] = static_cast<double>(framesMoving) / static_cast<double>(frames);
  if (groupAllocations > 0) state.SkipWithError("the run-systems allocated in a steady frame");
}
BENCHMARK(BM_PlayFrameMovingAndScrolling)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
