/*
 * Runs the player animation system inside a real ecs group and checks what the player's animator
 * ends up playing. The constructor builds two skin templates, the managers, a player and a group
 * with one probe before the system and one after it, and a runner component drives that group from
 * the engine's frames. Tests change the skin, the game state or the run state, or add a request
 * through a probe, and then read the animator, the model's children or the sound. Where a test
 * reads without stepping first, the reaction has to happen inside the call itself.
 */
#include <functional>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/animation/Animator.h"

#include "ecs/Systems.h"
#include "ecs/World.h"
#include "ecs/scene/ConvertToEntity.h"

#include "content/Configuration.h"
#include "core/AnimationEvent.h"
#include "core/GameManager.h"
#include "core/Player.h"
#include "core/RunState.h"
#include "objects/Providers.h"
#include "objects/SkinGeometry.h"
#include "objects/Trigger.h"
#include "save/GameData.h"
#include "services/SoundManager.h"
#include "support/EngineFixture.h"
#include "support/SmallContent.h"
#include "systems/PlayerAnimationSystem.h"

namespace lightfoot {
namespace {

// A run-system that runs a test's action each frame, placed before or after the system under test.
class ProbeSystem final : public ecs::RunSystem {
 public:
  // Stays set from frame to frame, so a test that wants a single request must put it back to
  // nullptr after its step.
  std::function<void(ecs::World&)> action;
  void Run() override {
    if (action) action(GetWorld());
  }
};

// Runs the group each frame, as the game scene's entry does.
class GroupRunner final : public engine::ComponentOf<GroupRunner> {
 public:
  ecs::Systems* group = nullptr;
  void OnFrame() override {
    if (group) group->Run();
  }
};

class PlayerAnimationSystemTest : public testsupport::EngineFixture {
 protected:
  PlayerAnimationSystemTest() {
    testsupport::AddLocation(config, "office", 2);
    // The order fixes the indices: skins[0] is Agent, worn from the start, and skins[1] is Ninja,
    // which the skin test changes to.
    for (const char* id : {"Agent", "Ninja"}) {
      Configuration::Skin& skin = testsupport::AddSkin(config, id);
      skin.prefab.path = std::string("Skins/") + id;
      MakeSkinTemplate(skin.prefab.path, id);
    }

    engine::SceneObject* managers = Scene().CreateObject("Managers");
    gameData = managers->AddComponent<GameData>();
    gameData->Initialize(config);
    sound = managers->AddComponent<SoundManager>();
    sound->Initialize();
    game = managers->AddComponent<GameManager>();
    game->SetConfig(&config);
    game->soundManager = sound;
    runState = managers->AddComponent<RunState>();
    game->runState = runState;

    engine::SceneObject* player = Scene().CreateObject("Player");
    // Takes child index 0 of the player, which leaves index 1 for the skin model that Model()
    // looks up.
    Scene().CreateObject("Body", &player->GetTransform());
    player->AddComponent<PlayerProvider>();
    player->AddComponent<ecs::ConvertToEntity>();
    Step();  // the player starts and waits for conversion

    group = std::make_unique<ecs::Systems>(world);
    // Comes first so that the waiting player is already an entity when the later systems run in
    // the same frame.
    group->Add<ecs::SceneConversionSystem>();
    before = &group->Add<ProbeSystem>();
    group->Inject(game).Inject(sound).Inject(runState);
    group->Add<PlayerAnimationSystem>();
    after = &group->Add<ProbeSystem>();
    // The cleanup sits behind both probes. A request from `before` reaches the system in the same
    // frame, while one from `after` is removed before the system runs again.
    group->OneFrame<AnimationEvent>();
    group->Init();
    Scene().CreateObject("Runner")->AddComponent<GroupRunner>()->group = group.get();

    game->Initialize(gameData);  // puts the first skin on
    Step();                      // and plays the "Idle" the skin change asked for
  }
  // Shuts the systems down while the world is still alive. The members then go in reverse order of
  // declaration, so the group is freed before the world it was built on.
  ~PlayerAnimationSystemTest() override { group->Destroy(); }

  // A skin model: an animator with the states the game plays, and a geometry whose child 1 holds
  // the pieces of the shattered body.
  void MakeSkinTemplate(const std::string& path, const std::string& name) {
    engine::SceneObject* model = Engine().Templates().Create(path, name);
    auto* animator = model->AddComponent<engine::Animator>();
    for (const char* state : {"Idle", "Run", "Jump", "Death"}) {
      engine::AnimationClip clip;
      clip.length = 1.f;
      clip.loop = true;
      animator->AddState(state, clip);
    }
    // Child order matters here: Rig takes index 0 so that Geometry becomes index 1, where
    // IsSplit() expects it. The same holds for Whole and Piece below.
    Engine().Templates().CreateChild(*model, "Rig");
    engine::SceneObject* geometry = Engine().Templates().CreateChild(*model, "Geometry");
    Engine().Templates().CreateChild(*geometry, "Whole");
    Engine().Templates().CreateChild(*geometry, "Piece");
    model->AddComponent<SkinGeometry>();
  }

  // Needs a converted player, since entry 0 of the filter is read without checking the count.
  Player& ThePlayer() { return world.GetFilter<Player>().Get1(0); }
  // Fetched through the component on each call, because a skin change brings a new model with an
  // animator of its own.
  engine::Animator& TheAnimator() { return *ThePlayer().animator.Get(); }
  engine::SceneObject& Model() { return ThePlayer().transform->GetChild(1)->GetObject(); }
  // The whole body hidden and its pieces shown.
  bool IsSplit() {
    engine::Transform* geometry = Model().GetTransform().GetChild(1);
    return !geometry->GetChild(0)->GetObject().ActiveSelf() &&
           geometry->GetChild(1)->GetObject().ActiveSelf();
  }
  // The lambda keeps just the pointer, so the text must outlive the frames in which the probe
  // runs. String literals do.
  void RequestIn(ProbeSystem* probe, const char* animation) {
    probe->action = [animation](ecs::World& w) {
      w.Add<AnimationEvent>(w.GetFilter<Player>().GetEntity(0), AnimationEvent{animation, 1.f});
    };
  }

  Configuration config;
  GameData* gameData = nullptr;
  SoundManager* sound = nullptr;
  GameManager* game = nullptr;
  RunState* runState = nullptr;
  ecs::World world;
  std::unique_ptr<ecs::Systems> group;
  ProbeSystem* before = nullptr;
  ProbeSystem* after = nullptr;
};

// No frame is stepped after SetSkin, so the swap must be complete when the call returns. Body plus
// one model makes 2 children; an old model still waiting for removal would make 3.
TEST_F(PlayerAnimationSystemTest, ASkinChangeReplacesTheModelAtOnceAndRequestsIdle) {
  EXPECT_EQ(ThePlayer().transform->ChildCount(), 2u);
  EXPECT_EQ(TheAnimator().CurrentStateName(), "Idle");
  engine::SceneObject* old = &Model();
  game->SetSkin(&config.skins[1]);
  EXPECT_NE(&Model(), old);
  EXPECT_EQ(Model().name, "Ninja(Clone)");
  EXPECT_EQ(ThePlayer().transform->ChildCount(), 2u);
  EXPECT_EQ(TheAnimator().CurrentStateName(), "Idle");
}

TEST_F(PlayerAnimationSystemTest, RequestsBeforeTheSystemPlayAndThoseAfterItAreLost) {
  Step();
  RequestIn(before, "Jump");
  Step();
  // Without this reset the final check could pass merely because Jump is requested again in each
  // frame.
  before->action = nullptr;
  EXPECT_EQ(TheAnimator().CurrentStateName(), "Jump");
  RequestIn(after, "Idle");
  Step();
  after->action = nullptr;
  // Gives the system one more frame in which it would play Idle, had that request survived the
  // cleanup.
  Step();
  EXPECT_EQ(TheAnimator().CurrentStateName(), "Jump");
}

TEST_F(PlayerAnimationSystemTest, HazardDeathsSplitTheModelOtherEndingsKeepItWhole) {
  struct Case {
    Trigger::Type death;
    bool split;
  };
  for (Case c : {Case{Trigger::Type::Laser, true}, Case{Trigger::Type::Flamer, true},
                 Case{Trigger::Type::Camera, true}, Case{Trigger::Type::Poison, false},
                 Case{Trigger::Type::None, false}}) {
    game->SetState(GameState::Play);
    game->GameOver(c.death);
    EXPECT_EQ(IsSplit(), c.split) << static_cast<int>(c.death);
    // Going back to Start must restore the whole body, which also lets each case begin unsplit.
    game->SetState(GameState::Start);
    EXPECT_FALSE(IsSplit());
  }
}

// Nothing steps a frame here, so Run has to be started within the state calls.
TEST_F(PlayerAnimationSystemTest, LevelCompletePlaysRun) {
  game->SetState(GameState::Play);
  game->SetState(GameState::LevelComplete);
  EXPECT_EQ(TheAnimator().CurrentStateName(), "Run");
}

// The sound and isMakingTrick give opposite readings of the same clip: Run means sound on and
// trick off, Jump the reverse. Leaving Play clears the flag within the state call, whereas the
// sound is checked one frame later.
TEST_F(PlayerAnimationSystemTest, RunningSoundFollowsTheRunClipAndStopsOutsidePlay) {
  game->SetState(GameState::Play);
  runState->pathToAnchor = 1.f;
  TheAnimator().Play("Run");
  Step();
  EXPECT_TRUE(sound->IsSoundPlaying(0));
  EXPECT_FALSE(runState->isMakingTrick);
  TheAnimator().Play("Jump");
  Step();
  EXPECT_FALSE(sound->IsSoundPlaying(0));
  EXPECT_TRUE(runState->isMakingTrick);
  TheAnimator().Play("Run");
  Step();
  EXPECT_TRUE(sound->IsSoundPlaying(0));
  game->SetState(GameState::LevelComplete);
  EXPECT_FALSE(runState->isMakingTrick);
  Step();
  EXPECT_FALSE(sound->IsSoundPlaying(0));
}

// During Jump the run state's pathToAnchor is passed on as the animator's playback value, 0.4 for
// 0.4. Once resetSnap is set, the next frame consumes the flag, returns to Run and takes the speed
// of 0.5 from the configuration.
TEST_F(PlayerAnimationSystemTest, MovesAreScrubbedThroughPlaybackThenReturnToRun) {
  game->SetState(GameState::Play);
  TheAnimator().Play("Jump");
  runState->pathToAnchor = 0.4f;
  Step();
  EXPECT_FLOAT_EQ(TheAnimator().GetFloat("playback"), 0.4f);
  config.unscaledGameSpeed = 0.5f;
  runState->pathToAnchor = 1.f;
  runState->resetSnap = true;
  Step();
  EXPECT_FALSE(runState->resetSnap);
  EXPECT_EQ(TheAnimator().CurrentStateName(), "Run");
  EXPECT_FLOAT_EQ(TheAnimator().GetFloat("speed"), 0.5f);
}

TEST_F(PlayerAnimationSystemTest, AfterAnAppPauseARunningCharacterReturnsToRun) {
  game->SetState(GameState::Play);
  runState->pathToAnchor = 1.f;
  runState->isRunning = true;
  TheAnimator().Play("Run");
  Engine().NotifyPause(true);
  Engine().NotifyPause(false);
  // The character is already in Run, so this frame leaves the return armed for the Idle that
  // follows.
  Step();
  EXPECT_EQ(TheAnimator().CurrentStateName(), "Run");
  TheAnimator().Play("Idle");
  Step();
  EXPECT_EQ(TheAnimator().CurrentStateName(), "Run");
  TheAnimator().Play("Idle");  // disarmed after the first return
  Step();
  EXPECT_EQ(TheAnimator().CurrentStateName(), "Idle");
}

TEST_F(PlayerAnimationSystemTest, AMissingClueFailureRunsOn) {
  game->SetState(GameState::Play);
  // Starting from Jump means that the Run checked below can come only from the reaction to the
  // snap reset, which still works after the game over.
  TheAnimator().Play("Jump");
  game->GameOver(Trigger::Type::None);
  runState->resetSnap = true;
  Step();
  EXPECT_EQ(TheAnimator().CurrentStateName(), "Run");
}

}  // namespace
}  // namespace lightfoot
