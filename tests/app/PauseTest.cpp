#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ComponentRegistry.h"
#include "engine/Input.h"
#include "engine/StoredSettings.h"
#include "engine/Time.h"
#include "engine/audio/AudioMixer.h"
#include "engine/ui/RectTransform.h"

#include "app/AutoPlayer.h"
#include "app/GameScene.h"
#include "content/ContentLoader.h"
#include "core/ConnectionCheck.h"
#include "core/GameManager.h"
#include "core/RunState.h"
#include "objects/GameComponents.h"
#include "save/GameData.h"
#include "services/Advertisement.h"
#include "services/AnalyticsCapture.h"
#include "support/PlayFixture.h"
#include "systems/InputSystem.h"
#include "systems/Startup.h"
#include "ui/PauseScreen.h"
#include "ui/StartScreen.h"
#include "ui/UIManager.h"
#include "util/Extensions.h"

namespace lightfoot {
namespace {

constexpr int CountFrames = 180;  // three seconds at 60 frames a second

// The pause overlay over a level of the fixture content in the real game scene.
class PauseTest : public PlayFixture {
 protected:
  PauseScreen& Pause() { return *scene.ui->GetScreen<PauseScreen>(); }

  // Plays one level with the bot; with `pauseAfter` > 0 the window loses focus that many frames
  // into play, stays away `awayFrames` frames, and the pad's Start resumes once it is back.
  AutoPlayer::Result PlayLevel(int pauseAfter, int awayFrames) {
    Begin();
    AutoPlayer* bot = Scene().CreateObject("Bot")->AddComponent<AutoPlayer>();
    bot->backend = &backend_;
    bot->startup = scene.startup;
    bot->levels = 1;
    std::uint64_t playFrame = 0;
    for (int frame = 0; frame < 30000 && !bot->IsDone(); ++frame) {
      Step();
      if (playFrame == 0 && scene.gameManager->State() == GameState::Play) {
        playFrame = engine::Time::FrameCount();
        if (pauseAfter > 0) {
          backend_.FocusAt(playFrame + pauseAfter, false);
          backend_.FocusAt(playFrame + pauseAfter + awayFrames, true);
          backend_.KeyAt(playFrame + pauseAfter + awayFrames + 1, engine::Key::Menu);
        }
      }
      if (engine::Time::IsHeld()) ++heldFrames;
    }
    EXPECT_TRUE(bot->IsDone());
    money = scene.gameManager->Money();
    return bot->Results().empty() ? AutoPlayer::Result{} : bot->Results().at(0);
  }

  int heldFrames = 0;
  int money = 0;
};

TEST_F(PauseTest, FocusLossInPlayHoldsTheGameAndSilencesIt) {
  Begin();
  StartLevel();
  Step(30);
  engine::AudioMixer mixer(44100);
  mixer.Sync(Scene());
  ASSERT_GT(mixer.VoiceCount(), 0u) << "the location music plays";

  backend_.FocusAt(NextFrame(), false);
  Step();
  ASSERT_TRUE(Pause().IsOpen());
  EXPECT_TRUE(engine::Time::IsHeld());
  const double gameTime = engine::Time::GameTime();
  const double realTime = engine::Time::RealTime();
  const float journey = scene.runState->journey;
  const float levelTime = scene.gameManager->LevelTime();
  const float timeScale = engine::Time::TimeScale();
  const std::string save = ReadFile(dataDir_.Path() / GameData::FileName);
  std::vector<GameState> states;
  GameManager::OnChangeGameState.Add([&](GameState state, GameState) { states.push_back(state); });
  Step(300);  // five seconds away
  // The game's own answer to focus ("foregroup_app") comes as without a pause; after it, nothing.
  backend_.FocusAt(NextFrame(), true);
  Step();
  log_.Clear();
  analytics.Clear();
  Step(60);
  EXPECT_TRUE(Pause().IsOpen()) << "coming back shows the overlay";
  EXPECT_EQ(scene.gameManager->State(), GameState::Play);
  EXPECT_EQ(engine::Time::GameTime(), gameTime);
  EXPECT_EQ(engine::Time::RealTime(), realTime) << "real-time routines hold too";
  EXPECT_EQ(scene.runState->journey, journey);
  EXPECT_EQ(scene.gameManager->LevelTime(), levelTime);
  EXPECT_EQ(engine::Time::TimeScale(), timeScale);
  EXPECT_TRUE(states.empty());
  EXPECT_TRUE(analytics.Events().empty());
  EXPECT_TRUE(log_.Lines().empty()) << log_.Lines().front().text;
  EXPECT_EQ(ReadFile(dataDir_.Path() / GameData::FileName), save);

  // Silent while held; the voices keep their place and sound again once the game runs.
  mixer.Sync(Scene());
  EXPECT_TRUE(mixer.IsHeld());
  std::vector<float> out(2 * 512, 1.f);
  mixer.Mix(out.data(), 512);
  EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float s) { return s == 0.f; }));

  Pause().Resume();
  Step(CountFrames - 1);
  EXPECT_TRUE(engine::Time::IsHeld()) << "the count runs";
  EXPECT_EQ(engine::Time::GameTime(), gameTime);
  Step(2);
  EXPECT_FALSE(engine::Time::IsHeld());
  EXPECT_FALSE(Pause().IsOpen());
  EXPECT_GT(engine::Time::GameTime(), gameTime);
  EXPECT_GT(scene.runState->journey, journey);
  mixer.Sync(Scene());
  EXPECT_FALSE(mixer.IsHeld());
  mixer.Mix(out.data(), 512);
  EXPECT_TRUE(std::any_of(out.begin(), out.end(), [](float s) { return s != 0.f; }));
}

TEST_F(PauseTest, TheHudButtonEscapeAndStartPauseAndOnlyInPlay) {
  Begin();
  WaitForStartScreen();
  // Not in play: focus loss and the menu button change nothing.
  backend_.FocusAt(NextFrame(), false);
  backend_.KeyAt(NextFrame() + 1, engine::Key::Menu);
  Step(3);
  EXPECT_FALSE(Pause().IsOpen());
  EXPECT_FALSE(engine::Time::IsHeld());
  backend_.FocusAt(NextFrame(), true);
  Step();

  StartLevel();
  Step(10);
  struct Way {
    const char* name;
    std::function<void()> pause;
  };
  const std::vector<Way> ways = {
      {"escape", [&] { backend_.KeyAt(NextFrame(), engine::Key::Back); }},
      {"pad start", [&] { backend_.KeyAt(NextFrame(), engine::Key::Menu); }},
      {"hud button",
       [&] {
         engine::SceneObject* button = Scene().Find("PauseButton");
         ASSERT_NE(button, nullptr);
         const glm::vec2 at = button->GetComponent<engine::RectTransform>()->WorldRect().Center();
         // The reference resolution is the headless screen's size.
         backend_.PressAt(NextFrame(), at);
         backend_.ReleaseAt(NextFrame() + 1, at);
       }},
      {"app sent to the background", [&] { backend_.PauseAt(NextFrame(), true); }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    way.pause();
    Step(3);
    ASSERT_TRUE(Pause().IsOpen());
    EXPECT_TRUE(engine::Time::IsHeld());
    // Escape on the overlay resumes; during the count it stops the count.
    backend_.KeyAt(NextFrame(), engine::Key::Back);
    Step(60);
    EXPECT_TRUE(Pause().IsCounting());
    backend_.KeyAt(NextFrame(), engine::Key::Back);
    Step();
    EXPECT_FALSE(Pause().IsCounting());
    EXPECT_TRUE(engine::Time::IsHeld());
    backend_.PauseAt(NextFrame(), false);
    backend_.KeyAt(NextFrame(), engine::Key::Menu);
    Step(CountFrames + 2);
    EXPECT_FALSE(Pause().IsOpen());
    EXPECT_FALSE(engine::Time::IsHeld());
  }
}

TEST_F(PauseTest, SwipesDuringTheCountAreNotTaken) {
  Begin();
  StartLevel();
  Step(30);
  int swipes = 0;
  GameManager::OnSwipe.Add([&](SwipeDirection) { ++swipes; });
  const glm::vec2 centre{540.f, 960.f};
  const glm::vec2 up{540.f, 1400.f};

  Pause().Pause();
  Pause().Resume();
  // A whole swipe inside the count, and one begun in it and released after it ends.
  Swipe(centre, up, 3);
  Step(20);
  backend_.PressAt(NextFrame() + CountFrames - 40, centre);
  backend_.ReleaseAt(NextFrame() + CountFrames - 20 + 2, up);
  Step(CountFrames);
  ASSERT_FALSE(engine::Time::IsHeld());
  EXPECT_EQ(swipes, 0);
  InputSystem& input = *scene.startup->updateSystems->Find<InputSystem>();
  EXPECT_EQ(input.swipeDirection, SwipeDirection::None);
  // The same swipe once the game runs is read.
  Swipe(centre, up, 3);
  Step(10);
  EXPECT_EQ(input.swipeDirection, SwipeDirection::Up);
}

TEST_F(PauseTest, APausedLevelEndsAsTheSameLevelUnpaused) {
  const AutoPlayer::Result plain = PlayLevel(0, 0);
  const int plainMoney = money;
  ASSERT_TRUE(plain.complete) << AutoPlayer::Describe(plain);
  ASSERT_EQ(heldFrames, 0);

  const AutoPlayer::Result paused = PlayLevel(20, 240);
  EXPECT_TRUE(paused.complete) << AutoPlayer::Describe(paused);
  EXPECT_EQ(paused.obstaclesPassed, plain.obstaclesPassed);
  EXPECT_EQ(paused.reward, plain.reward);
  EXPECT_EQ(money, plainMoney);
  // Away, back on the overlay, the frame the pad's Start is read, then the count: every held
  // frame adds one frame to the level.
  EXPECT_EQ(heldFrames, 240 + 1 + 1 + CountFrames);
  EXPECT_EQ(paused.frames, plain.frames + static_cast<std::uint64_t>(heldFrames));
}

// Leaving a level from the pause overlay while the tutorial hint or a lost connection holds the
// game still: the menus' waits run, and the next level moves.
class LeavingAHeldLevelTest : public PauseTest {
 protected:
  static constexpr const char* TutorialProgress =
      R"({"version":1,"location":"tutorial","level":0,"completeTutorial":true})";

  // In play on the tutorial level, held by its hint.
  void HoldByTheHint() {
    Begin(false, TutorialProgress);
    StartLevel();
    for (int frame = 0; frame < 1200 && !scene.runState->isTutorial; ++frame) Step();
    ASSERT_TRUE(scene.runState->isTutorial);
    Step(2);
    ASSERT_EQ(engine::Time::TimeScale(), 0.f);
  }
  ConnectionCheck& Connection() { return *scene.gameManager->connectionCheck.Get(); }
  void SetConnected(bool connected) {
    Connection().testConnection = true;
    Connection().isTestConnected = connected;
    for (int frame = 0; frame < 180 && scene.gameManager->InternetConnection() != connected;
         ++frame) {
      Step();
    }
    ASSERT_EQ(scene.gameManager->InternetConnection(), connected);
  }
  // The level in play moves on over half a second.
  void ExpectTheLevelMoves() {
    ASSERT_EQ(scene.gameManager->State(), GameState::Play);
    const float journey = scene.runState->journey;
    Step(30);
    EXPECT_GT(scene.runState->journey, journey);
    EXPECT_EQ(engine::Time::TimeScale(), 1.f);
  }
};

TEST_F(LeavingAHeldLevelTest, RestartWhileTheHintWaitsPlaysTheLevelAgain) {
  HoldByTheHint();
  Pause().Pause();
  Pause().Restart();
  // The restart waits a tenth of a second of game time between Start and Play.
  Step(12);
  ExpectTheLevelMoves();
}

TEST_F(LeavingAHeldLevelTest, QuitWhileTheHintWaitsThenPlayMovesTheLevel) {
  HoldByTheHint();
  Pause().Pause();
  Pause().QuitToMenu();
  WaitForStartScreen();
  StartLevel();
  ExpectTheLevelMoves();
}

TEST_F(LeavingAHeldLevelTest, QuitOfflineTheConnectionReturnsInTheMenuPlayMoves) {
  Begin();
  StartLevel();
  Step(10);
  SetConnected(false);
  Step(2);
  ASSERT_EQ(engine::Time::TimeScale(), 0.f);
  Pause().Pause();
  Pause().QuitToMenu();
  Step(2);
  EXPECT_TRUE(scene.ui->IsActive(ScreenNavigator::Screen::Connection))
      << "the connection screen stays in front of the menu until the connection returns";
  EXPECT_EQ(engine::Time::TimeScale(), 1.f) << "the menu's waits run";
  SetConnected(true);
  WaitForStartScreen();
  StartLevel();
  ExpectTheLevelMoves();
}

}  // namespace
}  // namespace lightfoot
