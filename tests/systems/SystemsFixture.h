#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

#include "ecs/Systems.h"
#include "ecs/World.h"
#include "ecs/scene/ConvertToEntity.h"

#include "content/Configuration.h"
#include "core/AnimationEvent.h"
#include "core/GameManager.h"
#include "core/Player.h"
#include "core/Providers.h"
#include "services/SoundManager.h"
#include "support/EngineFixture.h"
#include "systems/InputSystem.h"
#include "systems/LevelScrollSystem.h"
#include "systems/PlayerMovementSystem.h"
#include "systems/TimeScaleSystem.h"
#include "ui/GameScreen.h"
#include "ui/UIManager.h"
#include "util/Extensions.h"

namespace systemstest {

using lightfoot::Configuration;
using lightfoot::GameManager;
using lightfoot::GameState;
using lightfoot::MoveState;
using lightfoot::SwipeDirection;

// Runs the frame group from the scene's frame calls, as the game's entry does.
class GroupDriver final : public engine::ComponentOf<GroupDriver> {
 public:
  ecs::Systems* group = nullptr;
  void OnFrame() override {
    if (group) group->Run();
  }
};

// Last system of the test group: records the animation requests every frame, just before the
// one-frame cleanup removes them.
class AnimationProbe final : public ecs::RunSystem {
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

// A small game scene: the player with its anchors and animator, the game manager with a
// configuration built here, the screen manager with the in-level screen, and the four run-systems
// in their frame order behind the scene conversion, run each frame by a driver component.
class SystemsFixture : public testsupport::EngineFixture {
 protected:
  // Anchor positions by SwipeDirection value; 4 (Down) is also the return point.
  static glm::vec3 AnchorAt(int index) {
    static const glm::vec3 positions[] = {{0.f, 0.f, 0.f},  {2.f, 0.f, 0.f},  {-2.f, 0.f, 0.f},
                                          {0.f, 2.f, 0.f},  {0.f, -.5f, 0.f}, {2.f, 2.f, 0.f},
                                          {-2.f, 2.f, 0.f}, {2.f, -1.f, 0.f}, {-2.f, -1.f, 0.f}};
    return positions[index];
  }

  SystemsFixture() {
    GameManager::ClearEvents();
    ecs::SceneConversionSystem::Pending().clear();
    lightfoot::Extensions::Seed(1234);
    BuildConfiguration();
  }

  ~SystemsFixture() override {
    if (group_) group_->Destroy();
    group_.reset();
    if (world_) world_->Destroy();
    GameManager::ClearEvents();
  }

  void BuildConfiguration() {
    config_.SetBaseGameSpeed(20.f);
    config_.allowJumpOutOfRange = true;
    config_.correctSwipeChance = -1;  // the helper never corrects unless a test says so
    config_.characterMotionMode = lightfoot::CharactersAnimationMode::Anchored;
    config_.mainAnchor = {0.f, 0.f, 0.f};
    for (int d = 1; d <= 8; ++d) {
      Configuration::PlayerMove move;
      move.direction = static_cast<SwipeDirection>(d);
      move.animation = "Move" + std::to_string(d);
      move.moveSpeed = 10.f;
      move.returnSpeed = 10.f;
      move.animationSpeed = 1.5f;
      move.duration = 0.5f;
      move.delay = 0.1f;
      config_.playerMoves.push_back(move);
      Configuration::RelatedDirection related;
      related.direction = move.direction;
      config_.relatedDirections.push_back(related);
    }
    Configuration::Location location;
    location.id = "city";
    location.lane.path = "Lanes/City";
    config_.locations.push_back(location);
  }

  Configuration::RelatedDirection& Related(SwipeDirection direction) {
    return config_.relatedDirections[static_cast<size_t>(direction) - 1];
  }

  // Builds the scene and the group, then runs one frame so the marked objects become entities.
  void BuildScene(float axisRange = 0.2f) {
    engine::Scene& scene = Scene();

    engine::SceneObject* managerObject = scene.CreateObject("GameManager");
    manager_ = managerObject->AddComponent<GameManager>();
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

    engine::SceneObject* anchors = scene.CreateObject("Anchors");
    playerObject_ = scene.CreateObject("Player");
    animator_ = playerObject_->AddComponent<engine::Animator>();
    for (const char* state : {"Run", "Idle", "Move1"}) {
      animator_->AddState(state, engine::AnimationClip(state, 1.f, true));
    }
    animator_->Play("Run");
    auto* provider = playerObject_->AddComponent<lightfoot::PlayerProvider>();
    for (int i = 0; i <= 8; ++i) {
      engine::SceneObject* anchor =
          scene.CreateObject("Anchor" + std::to_string(i), &anchors->GetTransform());
      anchor->GetTransform().SetPosition(AnchorAt(i));
      provider->value.anchors.emplace_back(&anchor->GetTransform());
    }
    provider->value.animator = animator_;
    playerObject_->AddComponent<ecs::ConvertToEntity>();

    world_ = std::make_unique<ecs::World>();
    group_ = std::make_unique<ecs::Systems>(*world_);
    group_->Add<ecs::SceneConversionSystem>();
    group_->Inject(ui_).Inject(manager_).Inject(sound_);
    timeScale_ = &group_->Add<lightfoot::TimeScaleSystem>();
    input_ = &group_->Add<lightfoot::InputSystem>(30.f, 0.5f, axisRange);
    movement_ = &group_->Add<lightfoot::PlayerMovementSystem>();
    scroll_ = &group_->Add<lightfoot::LevelScrollSystem>(6, 63.86f);
    probe_ = &group_->Add<AnimationProbe>();
    group_->OneFrame<lightfoot::AnimationEvent>();
    group_->Init();

    scene.CreateObject("Driver")->AddComponent<GroupDriver>()->group = group_.get();
    Step();
    ASSERT_EQ(world_->GetFilter<lightfoot::Player>().Count(), 1);
  }

  // Start, then Play, as a level begins.
  void StartPlay() {
    manager_->SetState(GameState::Start);
    manager_->SetState(GameState::Play);
    Step();
    probe_->seen.clear();
  }

  lightfoot::Player& PlayerComponent() {
    auto& filter = world_->GetFilter<lightfoot::Player>();
    return filter.Get1(0);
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

  Configuration config_;
  GameManager* manager_ = nullptr;
  lightfoot::UIManager* ui_ = nullptr;
  lightfoot::SoundManager* sound_ = nullptr;
  lightfoot::GameScreen* gameScreen_ = nullptr;
  engine::SceneObject* playerObject_ = nullptr;
  engine::Animator* animator_ = nullptr;
  std::unique_ptr<ecs::World> world_;
  std::unique_ptr<ecs::Systems> group_;
  lightfoot::TimeScaleSystem* timeScale_ = nullptr;
  lightfoot::InputSystem* input_ = nullptr;
  lightfoot::PlayerMovementSystem* movement_ = nullptr;
  lightfoot::LevelScrollSystem* scroll_ = nullptr;
  AnimationProbe* probe_ = nullptr;
};

}  // namespace systemstest
