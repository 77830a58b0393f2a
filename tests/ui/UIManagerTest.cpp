/*
 * Runs a real game manager and UI manager together on scene objects and checks the result of each
 * game step: the list of active screens, the camera in use, the custom keys and the logged events.
 * The fixture wires the pieces in a fixed order, with services and game data first, then the
 * screen tree and its cameras, and the UI manager initialised before the game manager. Tests then
 * mostly act through the game manager and read the outcome from the UI manager. Delayed changes
 * show up only after the test steps time forward.
 */
#include <gtest/gtest.h>

#include "engine/StoredSettings.h"
#include "engine/animation/Animator.h"
#include "engine/render/Camera.h"

#include "content/Configuration.h"
#include "core/ConnectionCheck.h"
#include "core/GameManager.h"
#include "core/RunState.h"
#include "save/GameData.h"
#include "services/Advertisement.h"
#include "services/ServicesHarness.h"
#include "services/SoundManager.h"
#include "support/ScreenTree.h"
#include "support/SmallContent.h"

namespace lightfoot {
namespace {

// A screen no list in the game names: it joins by being a child of the manager's object.
class ProbeScreen final : public ScreenOf<ProbeScreen> {
 public:
  static constexpr const char* Name = "ProbeScreen";
  // The base class must see the context first, since it fills the handles that Game and Data read.
  // The copy and the counter record what was handed over and how often.
  void Init(const ScreenContext& context) override {
    UIScreen::Init(context);
    received = context;
    ++inits;
  }
  GameManager* Game() const { return gameManager_.Get(); }
  GameData* Data() const { return gameData_.Get(); }

  ScreenContext received;
  int inits = 0;
};

class UIManagerTest : public testsupport::ServicesFixture {
 protected:
  // Failures here use EXPECT because gtest's ASSERT macros return from the function, which a
  // constructor does not allow; a failed start is recorded and the setup goes on.
  UIManagerTest() {
    testsupport::AddLocation(config, "office", 3);
    testsupport::AddSkin(config, "agent");
    EXPECT_TRUE(StartServices());

    // Game data, game manager, run state and connection check share this one object, so destroying
    // it empties the handles to all of them at once.
    engine::SceneObject* object = Scene().CreateObject("GameManager");
    gameData = object->AddComponent<GameData>();
    gameData->Initialize(config);
    ui = testsupport::MakeScreenTree(Scene());
    // The order matters: tests take index 0 as the main camera and index 1 as the death camera.
    for (const char* name : {"MainCamera", "DeathCamera"}) {
      ui->cameras.emplace_back(Scene().CreateObject(name)->AddComponent<engine::Camera>());
    }
    // Differs from the 80 that a laser death sets, so a test can tell a view copied from the main
    // camera from one chosen for the death.
    ui->cameras[0]->fieldOfView = 55.f;
    animator = Scene().CreateObject("DeathCameraMove")->AddComponent<engine::Animator>();
    // "None" is a state like the others: a death with no trigger plays it by that name.
    for (const char* state : {"LaserDeath", "CameraDeath", "PoisonDeath", "None"}) {
      animator->AddState(state, {});
    }
    ui->deathCameraAnimator = animator;
    game = object->AddComponent<GameManager>();
    game->SetConfig(&config);
    game->runState = object->AddComponent<RunState>();  // GameOver records the death there
    game->connectionCheck = object->AddComponent<ConnectionCheck>();
    game->ui = ui;
    ui->Initialize(gameData, game, nullptr);
    game->Initialize(gameData);
  }

  // The fallback text keeps a key that was never written apart from one written as an empty
  // string.
  static std::string Key(const char* key) {
    return FirebaseManager::GetCustomKey(key).value_or("<unset>");
  }
  // Stores both answers, so entering Start no longer stops at the terms and consent screens. Call
  // it before the first SetState.
  void AnswerFirstRun() {
    engine::CurrentSettings().SetInt("terms", 1);
    engine::CurrentSettings().SetInt("consent", 1);
  }

  // The game manager is given this object's address, so a test can change a setting after the
  // setup and the game will see it.
  Configuration config;
  // These pointers own nothing; the components belong to scene objects and the pointers are dead
  // once those are destroyed.
  GameData* gameData = nullptr;
  UIManager* ui = nullptr;
  engine::Animator* animator = nullptr;
  GameManager* game = nullptr;
};

TEST_F(UIManagerTest, RegistersEveryChildScreenClosed) {
  // The count matches the tree built by the test support, so a screen added there changes it.
  EXPECT_EQ(ui->screens.size(), 18u);
  for (const auto& screen : ui->screens) EXPECT_FALSE(screen->IsOpen()) << screen->ScreenName();
  EXPECT_EQ(ui->GetActiveScreens(), "");
  EXPECT_TRUE(ui->IsInitialized());
}

TEST_F(UIManagerTest, ANewChildScreenGetsTheContextOnceAndStartsClosed) {
  engine::SceneObject* object =
      Scene().CreateObject("ProbeScreen", &ui->GetObject().GetTransform());
  auto* probe = object->AddComponent<ProbeScreen>();
  // The fixture's own call came before the probe existed, so a second one is needed to register
  // it.
  ui->Initialize(gameData, game, nullptr);
  EXPECT_EQ(probe->inits, 1);
  EXPECT_EQ(probe->Game(), game);
  EXPECT_EQ(probe->Data(), gameData);
  EXPECT_EQ(probe->received.ui.Get(), ui);
  // Follows from the null passed as the last argument of Initialize.
  EXPECT_FALSE(probe->received.soundManager);
  EXPECT_FALSE(probe->IsOpen());
  EXPECT_EQ(ui->GetScreen<ProbeScreen>(), probe);
  // The screens keep handles: once the managers' object is gone they read as empty.
  Scene().DestroyImmediate(&game->GetObject());
  EXPECT_EQ(probe->Game(), nullptr);
  EXPECT_EQ(probe->Data(), nullptr);
}

TEST_F(UIManagerTest, ShowingAnActiveScreenAgainListsItTwice) {
  ui->ShowScreen<GameScreen>();
  EXPECT_EQ(Key("previous_screens"), "");
  EXPECT_EQ(Key("active_screens"), "GameScreen");
  ui->ShowScreen<GameScreen>();
  EXPECT_EQ(ui->GetActiveScreens(), "GameScreen, GameScreen");
  EXPECT_EQ(Key("active_screens"), "GameScreen, GameScreen");
  ui->ShowScreen<StartScreen>();
  // One of the two entries goes (the list is ordered by opening, so StartScreen comes after).
  EXPECT_EQ(ui->GetActiveScreens(), "GameScreen, StartScreen");
  // The remaining list entry does not mean the screen is open: showing StartScreen closed it but
  // removed one entry of two.
  EXPECT_FALSE(ui->GetScreen<GameScreen>()->IsOpen());
}

TEST_F(UIManagerTest, TypedShowLeavesClosedScreensAloneButTheObjectFormClosesThemAll) {
  int closes = 0;
  // ShopScreen is never opened here, so the counter moves only when a call closes screens without
  // looking at the active list: 0 after the typed form, then 1 and 2 after the object and vector
  // forms.
  ui->GetScreen<ShopScreen>()->OnClose = [&] { ++closes; };
  ui->ShowScreen<GameScreen>();
  EXPECT_EQ(closes, 0);
  ui->ShowScreen(ui->GetScreen<StartScreen>());
  EXPECT_EQ(closes, 1);
  ui->ShowScreen(std::vector<engine::Handle<UIScreen>>{ui->GetScreen<GameScreen>()});
  EXPECT_EQ(closes, 2);
}

// The game core names the screens it shows by request; each names its own screen type.
TEST_F(UIManagerTest, EachGameCoreRequestShowsItsScreenAlone) {
  using Screen = ScreenNavigator::Screen;
  const std::pair<Screen, const char*> cases[] = {
      {Screen::Start, "StartScreen"},
      {Screen::LevelComplete, "LevelCompleteScreen"},
      {Screen::Skins, "SkinsScreen"},
      {Screen::SkinUnlocked, "SkinUnlockedScreen"},
      {Screen::SkinTrial, "SkinTrialScreen"},
      {Screen::BonusGame, "BonusGameScreen"},
      {Screen::BonusCase, "BonusCaseScreen"},
      {Screen::NextLocation, "NextLocationScreen"},
      {Screen::CompleteStory, "CompleteStoryScreen"},
      {Screen::Connection, "ConnectionScreen"},
  };
  ScreenNavigator& navigator = *ui;
  for (const auto& [request, name] : cases) {
    // Gives every request an open screen to replace; otherwise a request that closed nothing could
    // pass the first round.
    ui->ShowScreen<ShopScreen>();
    navigator.ShowScreen(request);
    EXPECT_EQ(ui->GetActiveScreens(), name);
    EXPECT_TRUE(navigator.IsActive(request)) << name;
    EXPECT_TRUE(navigator.IsOpen(request)) << name;
    EXPECT_FALSE(ui->GetScreen<ShopScreen>()->IsOpen()) << name;
  }
  // Start was the first request in the table, so the later ones must have closed it.
  EXPECT_FALSE(navigator.IsActive(Screen::Start));
  EXPECT_FALSE(navigator.IsOpen(Screen::Start));
}

TEST_F(UIManagerTest, FirstRunChainAsksTermsThenConsentThenStarts) {
  game->SetState(GameState::Start);
  EXPECT_EQ(ui->GetActiveScreens(), "TermsScreen");
  game->AcceptTerms();
  EXPECT_EQ(ui->GetActiveScreens(), "ConsentScreen");
  // The check stays off until consent is answered and is on afterwards.
  EXPECT_FALSE(game->connectionCheck->checkInternetConnection);
  game->AcceptConsent(true);
  EXPECT_TRUE(Advertisement::Consent());
  EXPECT_EQ(ui->GetActiveScreens(), "InitialScreen");  // the tutorial is not complete yet
  EXPECT_TRUE(game->connectionCheck->checkInternetConnection);
  EXPECT_TRUE(log_.Contains("Report event: persadspopup_request (  accept = True  )"));
}

TEST_F(UIManagerTest, AStartWhileRestartingChangesNoScreen) {
  AnswerFirstRun();
  game->SetState(GameState::Start);
  game->Play();
  EXPECT_EQ(ui->GetActiveScreens(), "GameScreen");
  game->GameOver(TriggerType::Laser);
  game->Restart();
  EXPECT_EQ(game->State(), GameState::Start);
  // The state is already Start, yet the death screen stays up until play resumes, so the menu does
  // not appear in between.
  EXPECT_EQ(ui->GetActiveScreens(), "DeathScreen");
  StepSeconds(0.2f);
  EXPECT_EQ(game->State(), GameState::Play);
  EXPECT_EQ(ui->GetActiveScreens(), "GameScreen");
  EXPECT_TRUE(log_.Contains("Report event: level_restart (  location = office  level = 1  )"));
  // One start comes from Play and one from the restart.
  EXPECT_EQ(log_.Count("Report event: level_start (  level = 1  )"), 2);
}

TEST_F(UIManagerTest, LeavingALevelGoesBackToTheMenuAndReportsARestart) {
  AnswerFirstRun();
  game->SetState(GameState::Start);
  game->Play();
  game->GameOver(TriggerType::Flamer);
  // Long enough to pass the delay before the failed screen, so the level is left from there.
  StepSeconds(2.1f);
  EXPECT_EQ(ui->GetActiveScreens(), "LevelFailedScreen");
  game->LeaveGame();
  EXPECT_EQ(game->State(), GameState::Start);
  EXPECT_EQ(ui->GetActiveScreens(), "InitialScreen");
  EXPECT_EQ(log_.Count("Report event: level_restart (  location = office  level = 1  )"), 1);
}

TEST_F(UIManagerTest, LevelFailedShowsTheDeathScreenThenTheFailedScreenAfterTheDelay) {
  AnswerFirstRun();
  std::vector<std::pair<CameraState, CameraState>> changes;
  UIManager::OnChangeCameraState.Add(
      [&](CameraState now, CameraState before) { changes.emplace_back(now, before); });
  game->SetState(GameState::Start);
  game->Play();
  game->GameOver(TriggerType::Laser);
  EXPECT_EQ(ui->GetActiveScreens(), "DeathScreen");
  EXPECT_EQ(ui->GetCameraState(), CameraState::LaserDeath);
  EXPECT_TRUE(ui->cameras[1]->IsEnabled());
  EXPECT_FALSE(ui->cameras[0]->IsEnabled());
  EXPECT_FLOAT_EQ(ui->cameras[1]->fieldOfView, 80.f);
  EXPECT_EQ(animator->CurrentStateName(), "LaserDeath");
  // The two steps bracket the delay: at 1.9 seconds the death screen is still up, at 2.1 the
  // failed screen has replaced it.
  StepSeconds(1.9f);
  EXPECT_EQ(ui->GetActiveScreens(), "DeathScreen");
  StepSeconds(0.2f);
  EXPECT_EQ(ui->GetActiveScreens(), "LevelFailedScreen");
  EXPECT_EQ(ui->GetCameraState(), CameraState::Main);
  EXPECT_TRUE(ui->cameras[0]->IsEnabled());
  // One change to LaserDeath and one back to Main.
  EXPECT_EQ(changes.size(), 2u);
}

TEST_F(UIManagerTest, EnteringLevelFailedAgainRestartsTheFullDelay) {
  AnswerFirstRun();
  game->SetState(GameState::Start);
  game->Play();
  game->GameOver(TriggerType::Wall);
  EXPECT_EQ(ui->GetCameraState(), CameraState::Main);  // walls and glass keep the camera
  StepSeconds(1.5f);
  game->SetState(GameState::Play);
  game->GameOver(TriggerType::None);
  EXPECT_EQ(ui->GetCameraState(), CameraState::None);
  EXPECT_FLOAT_EQ(ui->cameras[1]->fieldOfView, 55.f);  // the main camera's view
  EXPECT_EQ(animator->CurrentStateName(), "None");
  // Three seconds after the first death but only 1.5 after the second. A timer left from the first
  // would have shown the failed screen by now; the next step reaches 2.1 seconds from the second.
  StepSeconds(1.5f);
  EXPECT_EQ(ui->GetActiveScreens(), "DeathScreen");
  StepSeconds(0.6f);
  EXPECT_EQ(ui->GetActiveScreens(), "LevelFailedScreen");
}

TEST_F(UIManagerTest, SettingTheSameCameraStateDoesNothing) {
  int raised = 0;
  UIManager::OnChangeCameraState.Add([&](CameraState, CameraState) { ++raised; });
  ui->SetCameraState(CameraState::Main);
  EXPECT_EQ(raised, 0);
  // The manager starts in Main, so the call ends before it reaches the animator, which has played
  // no state yet.
  EXPECT_EQ(animator->CurrentStateName(), "");
}

TEST_F(UIManagerTest, LevelCompleteWaitsForTheElevatorWhenTheContentSaysSo) {
  AnswerFirstRun();
  game->SetState(GameState::Start);
  game->Play();
  // Set after play has begun, which works because the flag is read when the level completes. The
  // game screen then stays until ShowCompleteScreen is called.
  config.endLevelWithElevator = true;
  game->CompleteLevel();
  EXPECT_EQ(ui->GetActiveScreens(), "GameScreen");
  game->ShowCompleteScreen();
  EXPECT_EQ(ui->GetActiveScreens(), "LevelCompleteScreen");
}

}  // namespace
}  // namespace lightfoot
