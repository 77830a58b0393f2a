// The screens of the real game scene, driven the way a player drives them: pointer presses and
// releases at the buttons' places through the headless backend (whose window is the 1080 x 1920
// reference, so window pixels and reference units agree).
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/StoredSettings.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include "app/GameScene.h"
#include "content/Configuration.h"
#include "core/GameManager.h"
#include "save/GameData.h"
#include "services/AdOverlay.h"
#include "services/Advertisement.h"
#include "services/AnalyticsCapture.h"
#include "services/ServicesHarness.h"
#include "services/SoundManager.h"
#include "support/SmallContent.h"
#include "systems/Startup.h"
#include "ui/AppReview.h"
#include "ui/ClueRenderer.h"
#include "ui/CompleteStoryScreen.h"
#include "ui/GameScreen.h"
#include "ui/Icons.h"
#include "ui/LevelCompleteScreen.h"
#include "ui/LevelFailedScreen.h"
#include "ui/NextLocationScreen.h"
#include "ui/Palette.h"
#include "ui/ReviewScreen.h"
#include "ui/StartScreen.h"
#include "ui/TestUI.h"
#include "ui/UIManager.h"

namespace lightfoot {
namespace {

class ScreensFlowTest : public testsupport::ServicesFixture {
 protected:
  ScreensFlowTest() {
    Advertisement::Shutdown();
    for (const char* id : {"tutorial", "office"})
      config.locations.push_back(testsupport::SmallLocation(id));
    testsupport::AddSkin(config, "Agent");
  }
  ~ScreensFlowTest() override { Advertisement::Shutdown(); }

  // Builds the game scene and runs its start sequence; `answered` pre-answers the first-run
  // questions.
  void Start(bool answered) {
    ServiceSettings settings;
    FirebaseManager::Configure(settings, dataDir_.Path().string(), "test", false);
    scene = BuildGameScene(Engine(), config, "");
    if (answered) {
      engine::StoredSettings& stored = engine::CurrentSettings();
      stored.SetInt("prefsVersion", scene.gameData->prefsVersion);
      stored.SetInt("terms", 1);
      stored.SetInt("consent", 1);
    }
    ASSERT_TRUE(StepUntil([this] { return scene.startup->IsStarted(); }));
    Step();
  }

  // The live object called `name` under the open screen `screenName`, or null.
  engine::SceneObject* Find(const std::string& screenName, const std::string& name) {
    for (const auto& handle : scene.ui->screens) {
      UIScreen* screen = handle.Get();
      if (!screen || screen->ScreenName() != screenName) continue;
      const engine::SceneObject* found = nullptr;
      screen->GetObject().VisitTree(false, [&](const engine::SceneObject& object) {
        if (object.name == name) found = &object;
        return found == nullptr;
      });
      return const_cast<engine::SceneObject*>(found);
    }
    return nullptr;
  }

  // Presses and releases the pointer on the middle of a button of an open screen.
  void Click(const std::string& screenName, const std::string& button) {
    engine::SceneObject* object = Find(screenName, button);
    ASSERT_NE(object, nullptr) << button << " is not shown on " << screenName;
    const glm::vec2 at = object->GetComponent<engine::RectTransform>()->WorldRect().Center();
    const std::uint64_t frame = NextFrame();
    backend_.PressAt(frame, at);
    backend_.ReleaseAt(frame + 2, at);
    Step(4);
  }

  // Level `level` of the current location won with `reward`: its complete screen opens.
  LevelCompleteScreen& WinLevel(int level, int reward) {
    scene.gameManager->SetLevel(level);
    scene.gameManager->Play();
    Step();
    auto* complete = scene.ui->GetScreen<LevelCompleteScreen>();
    complete->SetLevelReward(reward);
    scene.gameManager->CompleteLevel();
    Step();
    return *complete;
  }

  std::string Shown() const { return scene.ui->GetActiveScreens(); }
  std::string TextOf(const std::string& screenName, const std::string& name) {
    engine::SceneObject* object = Find(screenName, name);
    engine::Text* text = object ? object->GetComponent<engine::Text>() : nullptr;
    return text ? text->text : "<none>";
  }

  Configuration config;
  GameScene scene;
};

TEST_F(ScreensFlowTest, FirstRunGoesFromTermsThroughConsentAndHowToPlayIntoTheLevel) {
  Start(/*answered=*/false);
  EXPECT_EQ(Shown(), "TermsScreen");
  Click("TermsScreen", "AcceptButton");
  EXPECT_EQ(Shown(), "ConsentScreen");
  EXPECT_EQ(engine::CurrentSettings().GetInt("terms", 0), 1);

  Click("ConsentScreen", "NoButton");
  EXPECT_TRUE(engine::CurrentSettings().HasKey("consent"));
  EXPECT_EQ(engine::CurrentSettings().GetInt("consent", -1), 0);
  EXPECT_FALSE(Advertisement::Consent());
  EXPECT_EQ(Shown(), "InitialScreen");

  // The first press turns to the how-to-play page, the second starts the level.
  Click("InitialScreen", "PlayButton");
  EXPECT_EQ(scene.gameManager->State(), GameState::Start);
  EXPECT_NE(Find("InitialScreen", "Tutorial"), nullptr);
  EXPECT_EQ(Find("InitialScreen", "Menu"), nullptr);
  Click("InitialScreen", "PlayButton");
  EXPECT_EQ(scene.gameManager->State(), GameState::Play);
  EXPECT_EQ(Shown(), "GameScreen");
}

// After the first level only CONTINUE is offered: the amount on show is what it pays, from the
// opening to the start screen that follows.
TEST_F(ScreensFlowTest, TheFirstLevelsCompleteScreenShowsTheRewardItPays) {
  Start(/*answered=*/true);
  scene.gameManager->Play();  // the tutorial's first level, the first of the game
  Step();
  ASSERT_TRUE(scene.gameManager->IsInitialLevel());
  auto* complete = scene.ui->GetScreen<LevelCompleteScreen>();
  complete->SetLevelReward(30);
  scene.gameManager->CompleteLevel();
  Step();
  ASSERT_EQ(Shown(), "LevelCompleteScreen");
  for (int frame = 0; frame < 120; ++frame) {
    Step();
    ASSERT_EQ(TextOf("LevelCompleteScreen", "Amount"), "30") << "frame " << frame;
  }
  const int before = scene.gameManager->Money();
  Click("LevelCompleteScreen", "ContinueButton");
  EXPECT_EQ(scene.gameManager->Money(), before + 30);
}

TEST_F(ScreensFlowTest, AnUnusableSaveIsToldInASmallNoticeOverTheOpenScreen) {
  std::ofstream(dataDir_.Path() / GameData::FileName) << "{ broken";
  Start(/*answered=*/false);
  engine::SceneObject* notice = Engine().GetScene().Find("Notice");
  ASSERT_NE(notice, nullptr) << "the notice is shown";
  EXPECT_NE(notice->GetComponent<engine::Text>()->text.find("gameData.json.corrupt-"),
            std::string::npos);
  EXPECT_EQ(Shown(), "TermsScreen");  // the screen under it goes on as before
  StepSeconds(9.f);
  EXPECT_EQ(Engine().GetScene().Find("Notice"), nullptr) << "and goes after a few seconds";
}

TEST_F(ScreensFlowTest, ACopiedScreenPointsAtItsOwnWidgetsAndKeepsOutsideOnes) {
  Start(true);
  const auto* complete = scene.ui->GetScreen<LevelCompleteScreen>();
  ASSERT_NE(complete, nullptr);
  ASSERT_NE(complete->canvas.Get(), nullptr) << "cached when the manager closed the screen";
  engine::SceneObject* copy = Scene().Instantiate(complete->GetObject());
  const auto* copied = copy->GetComponent<LevelCompleteScreen>();
  ASSERT_NE(copied, nullptr);
  const auto inCopy = [copy](const auto& handle) {
    return handle.Get() && handle->GetObject().GetTransform().IsChildOf(copy->GetTransform());
  };
  EXPECT_EQ(copied->canvas.Get(), copy->GetComponent<engine::Canvas>());
  EXPECT_TRUE(inCopy(copied->claimRewardButton));
  EXPECT_TRUE(inCopy(copied->coinsCounter));
  EXPECT_TRUE(inCopy(copied->bonusMultiplier));
  EXPECT_EQ(copied->clueRenderer.Get(), complete->clueRenderer.Get())
      << "the next-location screen's clue model is outside the copy and stays";
  EXPECT_FALSE(inCopy(complete->claimRewardButton)) << "the original is untouched";
}

TEST_F(ScreensFlowTest, ClicksOnTextOrBackgroundDoNothing) {
  Start(/*answered=*/false);
  Click("TermsScreen", "Title");
  Click("TermsScreen", "Body");
  EXPECT_EQ(Shown(), "TermsScreen");
  EXPECT_FALSE(engine::CurrentSettings().HasKey("terms"));
}

TEST_F(ScreensFlowTest, StartScreenShowsMissionAndMoneyAndTapStartsTheLevel) {
  Start(/*answered=*/true);
  scene.gameData->Progress().completeTutorial = true;
  scene.gameManager->SetMoney(120);
  scene.gameManager->ShowStartScreen();
  Step();
  ASSERT_EQ(Shown(), "StartScreen");
  EXPECT_EQ(TextOf("StartScreen", "Mission"),
            "MISSION " + std::to_string(scene.gameManager->GetLevelMissionNumber()));
  EXPECT_EQ(TextOf("StartScreen", "Money"), "120");
  auto* start = scene.ui->GetScreen<StartScreen>();
  EXPECT_EQ(start->roadmapItems.size(), 3u);

  // The settings button opens the panel; the sound switch flips the sound setting.
  EXPECT_FALSE(start->IsSettingsShown());
  Click("StartScreen", "SettingsButton");
  EXPECT_TRUE(start->IsSettingsShown());
  const bool soundBefore = SoundManager::sound;
  Click("StartScreen", "SoundButton");
  EXPECT_NE(SoundManager::sound, soundBefore);

  Click("StartScreen", "TapToPlay");
  EXPECT_EQ(scene.gameManager->State(), GameState::Play);
  auto* hud = scene.ui->GetScreen<GameScreen>();
  EXPECT_EQ(hud->progressItems.size(), 4u);
  EXPECT_EQ(hud->keyItems.size(), static_cast<size_t>(config.locationKeysCount));
}

TEST_F(ScreensFlowTest, HudFollowsProgressKeysTutorialAndMessages) {
  Start(/*answered=*/true);
  scene.gameManager->Play();
  Step();
  auto* hud = scene.ui->GetScreen<GameScreen>();
  ASSERT_TRUE(hud->IsOpen());
  hud->UpdateProgressBar(2);
  // Passed marks in the location's accent, the rest in the colour of what is still ahead.
  EXPECT_EQ(hud->progressItemColors[1], palette::AccentOf(scene.gameManager->Location()->id));
  EXPECT_EQ(hud->progressItems[1]->color, hud->progressItemColors[1]);
  EXPECT_EQ(hud->progressItems[2]->color, hud->progressItemColors[0]);
  hud->UpdateKeysCount(0);  // no key: every slot empty and no flash
  for (const auto& slot : hud->keyItems) EXPECT_TRUE(hud->keySprites[0].IsShownOn(*slot));
  EXPECT_FALSE(hud->keyCounterAnimation->GetObject().ActiveSelf());
  hud->UpdateKeysCount(99);  // more keys than slots marks them all
  for (const auto& slot : hud->keyItems) EXPECT_TRUE(hud->keySprites[1].IsShownOn(*slot));
  EXPECT_TRUE(hud->keyCounterAnimation->IsPlaying());

  hud->ShowTutorial(SwipeDirection::UpRight, "Jump over the laser");
  EXPECT_NE(Find("GameScreen", "Tutorial"), nullptr);
  // The hint is the content's text alone; the animator shows the direction.
  EXPECT_EQ(TextOf("GameScreen", "TutorialText"), "Jump over the laser");
  EXPECT_EQ(hud->tutorialAnimator->CurrentStateName(), "UpRight");
  EXPECT_EQ(hud->tutorialArrow->picture.path, icons::ArrowUpRight);
  hud->CloseTutorial();
  EXPECT_EQ(Find("GameScreen", "Tutorial"), nullptr);

  hud->ShowFloatingMessage("PERFECT!");
  EXPECT_EQ(TextOf("GameScreen", "FloatingMessage"), "PERFECT!");
  StepSeconds(1.2f);
  EXPECT_EQ(Find("GameScreen", "FloatingMessage"), nullptr);

  // Leaving the HUD stops the key flash and hides it.
  scene.ui->ShowScreen<StartScreen>();
  Step();
  EXPECT_FALSE(hud->keyCounterAnimation->IsPlaying());
  EXPECT_FALSE(hud->keyCounterAnimation->GetObject().ActiveSelf());
}

// The HUD the connection screen put away comes back as the level stands: its passed obstacles
// and collected keys, with no new flash; the next level starts afresh.
TEST_F(ScreensFlowTest, TheHudAfterAConnectionDropShowsTheLevelAsItStands) {
  Start(/*answered=*/true);
  scene.gameManager->Play();
  Step();
  auto* hud = scene.ui->GetScreen<GameScreen>();
  hud->UpdateProgressBar(2);
  hud->UpdateKeysCount(1);
  hud->keyCounterAnimation->Stop();
  scene.gameManager->SetInternetConnection(false);
  Step();
  ASSERT_EQ(Shown(), "ConnectionScreen");
  scene.gameManager->SetInternetConnection(true);
  Step();
  ASSERT_EQ(Shown(), "GameScreen");
  ASSERT_EQ(hud->progressItems.size(), 4u);
  for (size_t i = 0; i < hud->progressItems.size(); ++i) {
    EXPECT_EQ(hud->progressItems[i]->color, hud->progressItemColors[i < 2 ? 1 : 0]) << i;
  }
  ASSERT_FALSE(hud->keyItems.empty());
  for (size_t i = 0; i < hud->keyItems.size(); ++i) {
    EXPECT_TRUE(hud->keySprites[i < 1 ? 1 : 0].IsShownOn(*hud->keyItems[i])) << i;
  }
  EXPECT_FALSE(hud->keyCounterAnimation->IsPlaying());

  scene.gameManager->LeaveGame();
  scene.gameManager->Play();
  Step();
  for (const auto& mark : hud->progressItems) EXPECT_EQ(mark->color, hud->progressItemColors[0]);
  for (const auto& slot : hud->keyItems) EXPECT_TRUE(hud->keySprites[0].IsShownOn(*slot));
}

TEST_F(ScreensFlowTest, AGiftLevelShowsItsTitleWithConfettiAndNoPraise) {
  Start(/*answered=*/true);
  scene.gameData->Progress().completeTutorial = true;
  scene.gameManager->SetIsGiftLevel(true);
  scene.gameManager->Play();
  Step();
  auto* hud = scene.ui->GetScreen<GameScreen>();
  ASSERT_TRUE(hud->IsOpen());
  EXPECT_NE(Find("GameScreen", "GiftLevelTitle"), nullptr);
  EXPECT_EQ(Find("GameScreen", "ProgressBar"), nullptr);
  ASSERT_FALSE(hud->giftLevelConfetti.empty());
  for (auto& confetti : hud->giftLevelConfetti) EXPECT_TRUE(confetti->IsPlaying());
  hud->ShowFloatingMessage("PERFECT!");
  EXPECT_EQ(Find("GameScreen", "FloatingMessage"), nullptr);
}

TEST_F(ScreensFlowTest, DebugOverlayHidesUntilEnabledThenFollowsThePlayersClipAndRun) {
  Start(/*answered=*/true);
  ASSERT_TRUE(scene.testUI);
  EXPECT_FALSE(scene.testUI->GetObject().ActiveSelf());
  EXPECT_EQ(TestUI::Instance(), nullptr) << "registers only once its object wakes";
  // The player's animation controller: the skin model is made at run time, so the overlay finds
  // it under the player when it shows up.
  engine::SceneObject* player = Engine().GetScene().Find("Player");
  ASSERT_NE(player, nullptr);
  engine::SceneObject* model = Engine().GetScene().CreateObject("Model", &player->GetTransform());
  auto* animator = model->AddComponent<engine::Animator>();
  animator->AddState("Idle", engine::AnimationClip("Idle", 1.f, true));
  animator->AddState("Run", engine::AnimationClip("RunFast", 0.6f, true));
  animator->speed = 1.5f;
  animator->Play("Run");

  EnableDebugTools(scene);
  Step();
  EXPECT_EQ(TestUI::Instance(), scene.testUI.Get());
  auto line = [this](const char* name) {
    engine::Transform* object = scene.testUI->GetObject().GetTransform().Find(name);
    return object ? object->GetObject().GetComponent<engine::Text>()->text : "<none>";
  };
  EXPECT_EQ(line("AnimatorClip"), "Animator clip: RunFast");
  EXPECT_EQ(line("AnimatorSpeed"), "Animator speed: 1.5");
  EXPECT_EQ(line("IsRunning"), "Is running: False");

  // In play the running flag turns, and the HUD shows its win button.
  scene.gameManager->Play();
  Step();
  EXPECT_EQ(line("IsRunning"), "Is running: True");
  EXPECT_NE(Find("GameScreen", "TestButton"), nullptr);
  // A new skin model replaces the controller; the overlay follows it.
  Engine().GetScene().Destroy(model);
  engine::SceneObject* next = Engine().GetScene().CreateObject("Model", &player->GetTransform());
  next->AddComponent<engine::Animator>()->AddState("Jump", engine::AnimationClip("Jump", 1.f));
  Step(2);
  EXPECT_EQ(line("AnimatorClip"), "Animator clip: Jump");
  EXPECT_EQ(line("AnimatorSpeed"), "Animator speed: 1");
}

TEST_F(ScreensFlowTest, FailedLevelShowsTheMessageAndRestartPlaysAgain) {
  Start(/*answered=*/true);
  scene.gameManager->Play();
  Step();
  scene.ui->GetScreen<LevelFailedScreen>()->FailedMessage("Clue not collected!");
  scene.gameManager->GameOver(TriggerType::Wall);
  EXPECT_EQ(Shown(), "DeathScreen");
  StepSeconds(2.1f);
  ASSERT_EQ(Shown(), "LevelFailedScreen");
  EXPECT_EQ(TextOf("LevelFailedScreen", "FailedMessage"), "Clue not collected!");
  Click("LevelFailedScreen", "RestartButton");
  StepSeconds(0.2f);
  EXPECT_EQ(scene.gameManager->State(), GameState::Play);
  EXPECT_EQ(Shown(), "GameScreen");
}

TEST_F(ScreensFlowTest, SkipFromFailedLevelGoesBackToTheMenuOnce) {
  Start(/*answered=*/true);
  scene.gameData->Progress().completeTutorial = true;
  scene.gameManager->Play();
  Step();
  scene.gameManager->GameOver(TriggerType::Laser);
  StepSeconds(2.1f);
  ASSERT_EQ(Shown(), "LevelFailedScreen");
  std::vector<GameState> states;
  GameManager::OnChangeGameState.Add([&](GameState now, GameState) { states.push_back(now); });
  Click("LevelFailedScreen", "SkipButton");
  Click("LevelFailedScreen", "SkipButton");  // ignored: the first skip is on its way
  StepSeconds(0.3f);
  EXPECT_EQ(states, std::vector<GameState>{GameState::Start});
  EXPECT_EQ(Shown(), "StartScreen");
}

TEST_F(ScreensFlowTest, LevelCompletePaysTheRewardOnNoThanksAndGoesToTheNextLevel) {
  Start(/*answered=*/true);
  scene.gameData->Progress().completeTutorial = true;
  scene.gameManager->SetLevel(1);  // not the first level of the game
  scene.gameManager->Play();
  Step();
  auto* complete = scene.ui->GetScreen<LevelCompleteScreen>();
  complete->SetLevelReward(50);
  scene.gameManager->CompleteLevel();
  Step();
  ASSERT_EQ(Shown(), "LevelCompleteScreen");
  EXPECT_EQ(TextOf("LevelCompleteScreen", "Amount"), "150");  // 50 x 3 at the bar's start
  // The clue word: letters of the levels played so far are revealed ("?" while not collected).
  EXPECT_EQ(complete->clueWordLetters.size(), 3u);
  EXPECT_EQ(complete->clueWordLetters[0]->Value(), "?");
  // No thanks shows after 2 seconds; the claim needs an advertisement, which is not ready.
  EXPECT_EQ(Find("LevelCompleteScreen", "NoThanksButton"), nullptr);
  EXPECT_FALSE(complete->claimRewardButton->IsInteractable());
  StepSeconds(2.1f);
  const int before = scene.gameManager->Money();
  Click("LevelCompleteScreen", "NoThanksButton");
  EXPECT_EQ(scene.gameManager->Money(), before + 50);
  EXPECT_TRUE(complete->jackpotMoneyAnimation->IsPlaying("JackpotAmount"));
  // The paid coins fly from the reward to the counter.
  EXPECT_EQ(complete->coinFlight->Flying(), complete->coinFlight->CoinsFor(50));
  Click("LevelCompleteScreen", "NoThanksButton");  // no second payment
  EXPECT_EQ(scene.gameManager->Money(), before + 50);
  StepSeconds(1.1f);
  EXPECT_EQ(scene.gameManager->Level(), 2);
  EXPECT_EQ(scene.gameManager->State(), GameState::Start);
  EXPECT_EQ(Shown(), "StartScreen");
}

TEST_F(ScreensFlowTest, TheLevelInterstitialFollowsTheRewardUnlessAnAdWasJustWatched) {
  // Four levels of the game done: the level interstitial may show, and no trial skin is offered
  // (those come after the second and the third level).
  config.locations[1].levels.resize(8);
  for (auto& level : config.locations[1].levels) level.obstacles.resize(4);
  Start(/*answered=*/true);
  scene.gameData->Progress().completeTutorial = true;
  for (int level = 0; level < 4; ++level)
    scene.gameData->GetLevel("office", level)->completed = true;
  engine::CurrentSettings().SetInt("rateApp", 1);  // no rating dialog in between
  scene.gameManager->SetLocation(&config.locations[1]);
  StepSeconds(0.6f);  // the test ads load
  ASSERT_TRUE(Advertisement::IsReady("Reward_ClaimX"));
  AdOverlay& overlay = *Advertisement::Instance()->overlay.Get();
  auto complete = [this](int level) {
    scene.gameManager->SetLevel(level);
    scene.gameManager->Play();
    Step();
    scene.ui->GetScreen<LevelCompleteScreen>()->SetLevelReward(50);
    scene.gameManager->CompleteLevel();
    StepSeconds(2.1f);  // no thanks shows, the claim's ad is found ready
  };
  auto watch = [this, &overlay] {
    ASSERT_TRUE(StepUntil([&] { return overlay.CanClose(); }, 600));
    overlay.closeButton->Click();
    StepSeconds(0.7f);
  };

  // No thanks: the level interstitial plays before the next level.
  complete(4);
  Click("LevelCompleteScreen", "NoThanksButton");
  StepSeconds(1.1f);
  ASSERT_TRUE(overlay.IsOpen());
  EXPECT_EQ(overlay.Placement(), "Interstitial_lvl");
  EXPECT_EQ(scene.gameManager->State(), GameState::LevelComplete) << "the next level waits";
  watch();
  EXPECT_EQ(scene.gameManager->Level(), 5);
  EXPECT_EQ(Shown(), "StartScreen");

  // The claim watched a rewarded ad: the next level follows at once, with no interstitial.
  StepSeconds(11.f);  // past the pause between interstitials, so only the skip holds it back
  complete(5);
  ASSERT_TRUE(scene.ui->GetScreen<LevelCompleteScreen>()->claimRewardButton->IsInteractable());
  Click("LevelCompleteScreen", "ClaimButton");
  ASSERT_TRUE(overlay.IsOpen());
  EXPECT_EQ(overlay.Placement(), "Reward_ClaimX");
  watch();
  StepSeconds(1.1f);
  EXPECT_FALSE(overlay.IsOpen());
  EXPECT_EQ(scene.gameManager->Level(), 6);
  EXPECT_EQ(Shown(), "StartScreen");
}

// The money boosters of the level come with the reward on every way of taking it: a fixed sum,
// outside the multiplier (with one exception: a failed advertisement pays no jackpot).
TEST_F(ScreensFlowTest, MoneyBoostersArePaidWithTheRewardOutsideTheMultiplier) {
  config.locations[1].levels.resize(8);
  for (auto& level : config.locations[1].levels) level.obstacles.resize(4);
  Start(/*answered=*/true);
  scene.gameData->Progress().completeTutorial = true;
  for (int level = 0; level < 4; ++level)
    scene.gameData->GetLevel("office", level)->completed = true;
  engine::CurrentSettings().SetInt("rateApp", 1);
  scene.gameManager->SetLocation(&config.locations[1]);
  StepSeconds(0.6f);  // the test ads load
  AdOverlay& overlay = *Advertisement::Instance()->overlay.Get();
  LevelCompleteScreen& complete = *scene.ui->GetScreen<LevelCompleteScreen>();
  struct Case {
    const char* name;
    const char* button;
    bool watchWholeAd;
  };
  const Case cases[] = {
      {"no thanks", "NoThanksButton", false},
      {"claim, advertisement watched", "ClaimButton", true},
      {"claim, advertisement closed early", "ClaimButton", false},
  };
  int level = 4;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StepSeconds(11.f);  // past the pause between advertisements
    scene.gameManager->SetLevel(level++);
    scene.gameManager->Play();
    Step();
    scene.gameManager->ExtraMoney = 100;  // two boosters of 50
    complete.SetLevelReward(50);
    scene.gameManager->CompleteLevel();
    StepSeconds(2.1f);  // no thanks shows
    const int before = scene.gameManager->Money();
    Click("LevelCompleteScreen", c.button);
    int multiplier = 1;
    if (std::string(c.button) == "ClaimButton") {
      ASSERT_TRUE(overlay.IsOpen());
      multiplier = complete.GetBonusValue();
      if (c.watchWholeAd) {
        ASSERT_TRUE(StepUntil([&] { return overlay.CanClose(); }, 600));
        overlay.closeButton->Click();
      } else {
        multiplier = 1;
        overlay.Close();
      }
      StepSeconds(0.7f);
    }
    EXPECT_EQ(scene.gameManager->Money(), before + 50 * multiplier + 100);
    StepSeconds(1.1f);
    if (overlay.IsOpen()) {  // the level interstitial after no thanks
      ASSERT_TRUE(StepUntil([&] { return overlay.CanClose(); }, 600));
      overlay.closeButton->Click();
      StepSeconds(0.2f);
    }
    ASSERT_EQ(Shown(), "StartScreen");
  }
}

TEST_F(ScreensFlowTest, RoadmapShowsEventIconsOnlyAheadTallerBarsAndFlashesCurrent) {
  // Skins by progress: at level 2 of the non-tutorial levels; 0 and the total count give none.
  for (auto [id, at] : {std::pair{"Spy", 2}, std::pair{"Never", 0}, std::pair{"Last", 3}})
    testsupport::AddSkin(config, id).levelsToUnlock = at;
  config.locations[1].levels[2].levelEvent = LevelEvent::Camera;
  Start(/*answered=*/true);
  scene.gameData->Progress().completeTutorial = true;
  scene.gameManager->SetLocation(&config.locations[1]);
  scene.gameManager->SetLevel(0);
  scene.gameManager->ShowStartScreen();
  Step();
  auto* start = scene.ui->GetScreen<StartScreen>();
  // The event icons by name.
  auto icon = [](const engine::PictureRef& picture) -> std::string {
    if (picture.path == icons::Skins) return "skin";
    if (picture.path == icons::Camera) return "camera";
    return picture.path;
  };
  auto bars = [&] {
    std::vector<std::string> out;
    for (auto& bar : start->roadmapItems) {
      out.push_back(std::to_string(static_cast<int>(bar->rectTransform->sizeDelta.y)) +
                    (bar->eventImage->IsEnabled() ? "+" + icon(bar->eventImage->picture) : "") +
                    (bar->flashing->IsPlaying() ? " flashing" : ""));
    }
    return out;
  };
  EXPECT_EQ(config.locations[1].levels[1].levelEvent, LevelEvent::Skin);
  EXPECT_EQ(bars(), (std::vector<std::string>{"20 flashing", "30+skin", "30+camera"}));
  // Further on: passed bars are 20 high even with an event on them.
  scene.gameManager->SetLevel(2);
  scene.ui->GetScreen<StartScreen>()->Open();
  EXPECT_EQ(bars(), (std::vector<std::string>{"20", "20", "30+camera flashing"}));
  // An unlocked skin loses its icon at the next opening.
  scene.gameData->UnlockSkin("Spy");
  scene.gameManager->SetLevel(0);
  start->Open();
  EXPECT_EQ(config.locations[1].levels[1].levelEvent, LevelEvent::None);
  EXPECT_EQ(bars()[1], "20");
  // A gift level: empty caption, the title instead of the roadmap, which is still rebuilt.
  scene.gameManager->SetIsGiftLevel(true);
  start->Open();
  EXPECT_EQ(start->level->text, "");
  EXPECT_TRUE(start->giftLevelTitle->ActiveSelf());
  EXPECT_FALSE(start->roadMap->ActiveSelf());
  EXPECT_EQ(start->roadmapItems.size(), 3u);
}

TEST_F(ScreensFlowTest, TheClueWordPulsesEveryCellThenTheNewLetterAndStopsWhenClosed) {
  config.locations[1].clue = "SEES";
  config.locations[1].levels[0].obstacles.back().clue = "S";
  config.locations[1].levels[1].obstacles.back().clue = "E";
  testsupport::AddSkin(config, "Spy").levelsToUnlock = 4;
  Start(/*answered=*/true);
  scene.gameData->Progress().completeTutorial = true;
  scene.gameManager->SetLocation(&config.locations[1]);
  LevelCompleteScreen* complete = &WinLevel(1, 10);
  ASSERT_EQ(complete->clueWordLetters.size(), 4u);
  EXPECT_EQ(complete->currentLetter, "E");
  auto plays = [&] {
    std::vector<int> out;
    for (auto& cell : complete->clueWordLetters) out.push_back(cell->animationPlays);
    return out;
  };
  // The silhouette swells while the fill runs up to the progress, then returns to its size.
  const glm::vec3 size = complete->skinImage->GetTransform().localScale;
  StepSeconds(0.25f);
  Step(20);
  EXPECT_GT(complete->skinImage->GetTransform().localScale.x, size.x * 1.15f);
  EXPECT_GT(complete->skinFill->fillAmount, 0.f);
  Step(25);
  EXPECT_EQ(complete->skinImage->GetTransform().localScale, size);
  EXPECT_NEAR(complete->skinFill->fillAmount, std::stof(complete->skinProgress->text) / 100.f,
              1e-4f);
  // The reveal starts 1 s after opening (now): every cell in turn 0.1 s apart, 0.5 s later the
  // cells of the letter won here, 0.5 s apart.
  EXPECT_EQ(plays(), (std::vector<int>{1, 0, 0, 0}));
  StepSeconds(0.35f);  // 1.35 s
  EXPECT_EQ(plays(), (std::vector<int>{1, 1, 1, 1}));
  StepSeconds(0.6f);  // 1.95 s
  EXPECT_EQ(plays(), (std::vector<int>{1, 2, 1, 1}));
  // Closed half-way: its routines and its delayed and repeating calls end with it.
  scene.ui->ShowScreen<StartScreen>();
  Step();
  EXPECT_FALSE(complete->IsInvoking("UpdateRewardButton"));
  EXPECT_FALSE(complete->IsInvoking("ShowNoThanks"));
  StepSeconds(1.f);
  EXPECT_EQ(plays(), (std::vector<int>{1, 2, 1, 1}));
}

// The bar towards the next skin runs from the last skin threshold reached, within 0 and 100 %:
// a skin bought before its threshold is not a mark the player has passed.
TEST_F(ScreensFlowTest, SkinProgressStartsAtTheLastThresholdReachedAndStaysInRange) {
  config.locations[1].levels.resize(14);
  for (auto& level : config.locations[1].levels) level.obstacles.resize(4);
  testsupport::AddSkin(config, "Ninja").levelsToUnlock = 4;
  testsupport::AddSkin(config, "Redmask").levelsToUnlock = 8;
  Start(/*answered=*/true);
  scene.gameData->Progress().completeTutorial = true;
  scene.gameData->UnlockSkin("Ninja");  // bought before its threshold
  scene.gameManager->SetLocation(&config.locations[1]);
  LevelCompleteScreen* complete = &WinLevel(13, 10);
  struct Case {
    int completed;
    const char* text;
    const char* key;
    bool earned;
  };
  const Case cases[] = {
      {3, "38%", "Previous: Agent Next: Redmask 3/8=0.38", false},
      {5, "25%", "Previous: Ninja Next: Redmask 1/4=0.25", false},
      // On a threshold the bar shows full, outlined.
      {4, "100%", "Previous: Ninja Next: Redmask 0/4=0", false},
      {8, "100%", "Previous: Ninja Next: Redmask 4/4=1", true},
      {12, "100%", "Previous: Ninja Next: Redmask 8/4=1", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.completed);
    for (int level = 0; level < 14; ++level) {
      scene.gameData->GetLevel("office", level)->completed = level < c.completed;
    }
    scene.gameManager->UnlockSkin = false;
    complete->UpdateSkinProgress();
    EXPECT_EQ(complete->skinProgress->text, c.text);
    EXPECT_EQ(FirebaseManager::GetCustomKey("skin_progress").value_or(""), c.key);
    EXPECT_EQ(scene.gameManager->UnlockSkin, c.earned);
    EXPECT_EQ(complete->clueOutline->ActiveSelf(), c.completed == 4);
  }
}

TEST_F(ScreensFlowTest, ALocationsLastLevelLeadsViaTheNextLocationScreenToItsFirst) {
  Start(/*answered=*/true);
  scene.gameData->Progress().completeTutorial = true;
  scene.gameManager->SetLocation(&config.locations[0]);
  scene.gameManager->SetLevel(2);  // the tutorial's last level
  scene.gameManager->NextLevel();
  Step();
  ASSERT_EQ(Shown(), "NextLocationScreen");
  EXPECT_TRUE(log_.Contains("Last location level, go to next location"));
  Click("NextLocationScreen", "ContinueButton");
  EXPECT_EQ(scene.gameManager->Location(), &config.locations[1]);
  EXPECT_EQ(scene.gameManager->Level(), 0);
  EXPECT_EQ(scene.gameManager->State(), GameState::Start);
  EXPECT_EQ(Shown(), "StartScreen");
}

TEST_F(ScreensFlowTest, NextLocationScreenBuildsTheCluePieceByPieceEachTimeItOpens) {
  Start(/*answered=*/true);
  auto* next = scene.ui->GetScreen<NextLocationScreen>();
  ClueRenderer* renderer = next->clueRenderer.Get();
  ASSERT_NE(renderer, nullptr);
  EXPECT_EQ(scene.ui->GetScreen<LevelCompleteScreen>()->clueRenderer.Get(), renderer)
      << "one clue model for the scene";
  for (int opening = 0; opening < 2; ++opening) {
    scene.ui->ShowScreen<NextLocationScreen>();
    Step();
    ASSERT_TRUE(renderer->clue) << "opening " << opening;
    EXPECT_EQ(renderer->GetTransform().Children().size(), 1u) << "the last showing is replaced";
    ASSERT_EQ(renderer->animations.size(), 4u);
    auto scaleOf = [renderer](size_t piece) {
      return renderer->animations[piece]->GetTransform().localScale.x;
    };
    // Hidden at first, then one piece every quarter second; the whole seal pulses after the
    // last piece and a half-second pause (at 1.5 s).
    EXPECT_EQ(scaleOf(0), 0.f);
    StepSeconds(0.6f);
    EXPECT_GT(scaleOf(0), 0.9f);
    EXPECT_GT(scaleOf(1), 0.f);
    EXPECT_EQ(scaleOf(3), 0.f);
    EXPECT_FALSE(renderer->anim->IsPlaying());
    StepSeconds(1.f);
    for (size_t piece = 0; piece < 4; ++piece) EXPECT_FLOAT_EQ(scaleOf(piece), 1.f);
    EXPECT_TRUE(renderer->anim->IsPlaying());
    scene.ui->ShowScreen<StartScreen>();
    Step();
  }
}

TEST_F(ScreensFlowTest, TheBonusGameIsGrantedOncePerLocationAndClosesToTheMenu) {
  Start(/*answered=*/true);
  scene.gameData->Progress().completeTutorial = true;
  scene.gameManager->SetLocation(&config.locations[1]);
  scene.gameManager->SetLevel(0);
  scene.gameManager->SetBonusKeys(config.locationKeysCount);
  scene.gameManager->NextLevel();
  Step();
  ASSERT_EQ(Shown(), "BonusGameScreen");
  EXPECT_TRUE(scene.gameData->Progress().locationBonus) << "kept in the saved progress";
  scene.gameManager->CloseBonusGame();
  Step();
  EXPECT_EQ(Shown(), "StartScreen");
  EXPECT_EQ(scene.gameManager->State(), GameState::Start);
  EXPECT_EQ(scene.gameManager->BonusKeys(), 0);
  // All keys again in the same location: no second bonus game (the rating dialog, due at this
  // second advance, is out of the way: the player has rated).
  engine::CurrentSettings().SetInt("rateApp", 1);
  scene.gameManager->SetBonusKeys(config.locationKeysCount);
  scene.gameManager->NextLevel();
  Step();
  EXPECT_EQ(Shown(), "StartScreen");
}

TEST_F(ScreensFlowTest, ABonusGameTakenBeforeARestartIsNotGrantedAgain) {
  // The progress of an earlier run: the bonus of this location was taken.
  std::ofstream(dataDir_.Path() / GameData::FileName)
      << R"({"version":1,"location":"office","level":0,"completeTutorial":true,)"
      << R"("locationBonus":true})";
  Start(/*answered=*/true);
  ASSERT_EQ(scene.gameManager->Location()->id, "office");
  EXPECT_TRUE(scene.gameManager->IsGetLocationBonus);
  scene.gameManager->SetBonusKeys(config.locationKeysCount);
  scene.gameManager->NextLevel();
  Step();
  EXPECT_NE(Shown(), "BonusGameScreen");
  EXPECT_EQ(scene.gameManager->Level(), 1);
}

// The rate reminder, driven through its counter as the level flow drives it (one per advance to
// a next level) and answered through the dialog's buttons.
class RateReminderTest : public ScreensFlowTest {
 protected:
  void StartReminder() {
    Start(/*answered=*/true);
    review = scene.ui->appReview.Get();
    ASSERT_NE(review, nullptr);
    review->androidStoreUrl = "https://store.example.org/lightfoot";
    review->reviewEmail = "team@example.org";
  }
  // One advance to a next level; returns whether the dialog came up.
  bool Advance() {
    review->SetRepeatCounter(review->RepeatCounter() + 1);
    Step();
    return Shown() == "ReviewScreen";
  }

  AppReview* review = nullptr;
  AnalyticsCapture events;
};

TEST_F(RateReminderTest, AFreshInstallAsksAtTheSecondAdvanceThenEveryFifthUntilRated) {
  StartReminder();
  const std::string before = Shown();
  std::vector<int> asked;
  for (int advance = 1; advance <= 12; ++advance) {
    if (!Advance()) continue;
    asked.push_back(advance);
    EXPECT_EQ(engine::CurrentSettings().GetInt("appReviewRate", 0), 5);
    // "Later": the screens of before come back and the count starts again.
    Click("ReviewScreen", "LaterButton");
    EXPECT_EQ(Shown(), before);
    EXPECT_EQ(review->RepeatCounter(), 0);
  }
  EXPECT_EQ(asked, (std::vector<int>{2, 7, 12}));
  EXPECT_EQ(events.Count("rate_popup_success"), 0);
}

TEST_F(RateReminderTest, AGoodRatingOpensTheStoreAndNeverAsksAgainAlsoAfterARestart) {
  StartReminder();
  const std::string before = Shown();
  Advance();
  ASSERT_TRUE(Advance());
  // The dialog opens at five stars; star 4 then rate.
  auto* dialog = scene.ui->GetScreen<ReviewScreen>();
  EXPECT_EQ(dialog->rating, 5);
  Click("ReviewScreen", "Star");  // the first star: one star
  EXPECT_EQ(dialog->rating, 1);
  dialog->Rate(4);
  int filled = 0;
  for (auto& star : dialog->ratingStars)
    filled += star->GetTransform().Children()[1]->GetObject().ActiveSelf() ? 1 : 0;
  EXPECT_EQ(filled, 4);
  Click("ReviewScreen", "RateButton");
  EXPECT_EQ(Shown(), before);
  EXPECT_TRUE(log_.ContainsSubstring("Open URL: https://store.example.org/lightfoot"));
  EXPECT_EQ(engine::CurrentSettings().GetInt("rateApp", 0), 1);
  EXPECT_EQ(events.Count("rate_popup_success"), 1);
  for (int advance = 0; advance < 12; ++advance) EXPECT_FALSE(Advance());

  // A new app start: the stored keys survive, the count in memory starts at 0.
  engine::CurrentSettings().Save();
  AppReview fresh;
  fresh.ui = review->ui;
  for (int advance = 0; advance < 12; ++advance) fresh.SetRepeatCounter(fresh.RepeatCounter() + 1);
  Step();
  EXPECT_EQ(Shown(), before);
}

TEST_F(RateReminderTest, APoorRatingOpensTheFeedbackMailOnlyWhenAskedTo) {
  struct Case {
    bool feedbackIfLowRate;
    const char* opened;
    int successEvents;
  };
  StartReminder();
  for (const Case c : {Case{true, "Open URL: mailto:team@example.org?subject=Lightfoot&body=", 2},
                       Case{false, "Open URL: https://store.example.org/lightfoot", 1}}) {
    engine::CurrentSettings().SetInt("rateApp", 0);  // not rated yet, as on a fresh install
    engine::CurrentSettings().SetInt("appReviewRate", 0);
    events.Clear();
    review->feedbackIfLowRate = c.feedbackIfLowRate;
    Advance();
    ASSERT_TRUE(Advance());
    auto* dialog = scene.ui->GetScreen<ReviewScreen>();
    dialog->Rate(2);
    Click("ReviewScreen", "RateButton");
    EXPECT_TRUE(log_.ContainsSubstring(c.opened)) << c.opened;
    EXPECT_EQ(events.Count("rate_popup_success"), c.successEvents) << c.opened;
  }
}

TEST_F(RateReminderTest, TheCompleteStoryStoreButtonOpensTheStoreAndHidesBothButtons) {
  StartReminder();
  for (bool openStore : {true, false}) {
    scene.ui->ShowScreen<CompleteStoryScreen>();
    Step();
    Click("CompleteStoryScreen", openStore ? "StoreButton" : "DismissButton");
    EXPECT_EQ(Find("CompleteStoryScreen", "StoreButton"), nullptr);
    EXPECT_EQ(Find("CompleteStoryScreen", "DismissButton"), nullptr);
    EXPECT_EQ(events.Count("no_levels_feedback"), 1);
    EXPECT_EQ(log_.ContainsSubstring("Open URL: https://store.example.org/lightfoot"), true);
  }
}

}  // namespace
}  // namespace lightfoot
