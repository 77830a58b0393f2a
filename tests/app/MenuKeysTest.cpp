#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/App.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiTree.h"

#include "services/AdOverlay.h"
#include "services/Advertisement.h"
#include "services/SoundManager.h"
#include "support/PlayFixture.h"
#include "ui/ConsentScreen.h"
#include "ui/InitialScreen.h"
#include "ui/LevelFailedScreen.h"
#include "ui/PauseScreen.h"
#include "ui/ReviewScreen.h"
#include "ui/SettingsScreen.h"
#include "ui/SkinsScreen.h"
#include "ui/StartScreen.h"
#include "ui/TermsScreen.h"

namespace lightfoot {
namespace {

using engine::Key;

class MenuKeysTest : public PlayFixture {
 protected:
  void Press(Key key) {
    backend_.KeyAt(NextFrame(), key);
    Step();
  }
  engine::FocusNavigator& Navigator() { return *Scene().FindFirst<engine::FocusNavigator>(); }
  // The frame drawn around the focus: active, on a live canvas, and around the focused element.
  void ExpectFrameAround(engine::SceneObject& focused) {
    engine::SceneObject* frame = Navigator().frame.Get();
    ASSERT_NE(frame, nullptr);
    const std::vector<engine::SceneObject*> drawn = engine::UiObjectsInDrawOrder();
    const auto at = std::find(drawn.begin(), drawn.end(), frame);
    ASSERT_NE(at, drawn.end()) << "the frame is drawn";
    EXPECT_GT(at - drawn.begin(), std::find(drawn.begin(), drawn.end(), &focused) - drawn.begin())
        << "over the focused element";
    const engine::UiRect around = frame->GetComponent<engine::RectTransform>()->WorldRect();
    const engine::UiRect inside = focused.GetComponent<engine::RectTransform>()->WorldRect();
    EXPECT_LT(around.min.x, inside.min.x);
    EXPECT_LT(around.min.y, inside.min.y);
    EXPECT_GT(around.max.x, inside.max.x);
    EXPECT_GT(around.max.y, inside.max.y);
  }
};

// Every screen the player meets, shown as the game shows it; Tab walks its buttons and Enter
// presses each. The buttons' own work is swapped for a count, so one press cannot lead away.
TEST_F(MenuKeysTest, TabReachesAndEnterPressesEveryButtonOfEveryScreen) {
  Begin();
  WaitForStartScreen();
  UIManager& ui = *scene.ui;
  struct Screen {
    const char* name;
    std::function<void()> show;
  };
  const std::vector<Screen> screens = {
      {"StartScreen", [&] { scene.gameManager->ShowStartScreen(); }},
      {"SettingsScreen",
       [&] {
         scene.gameManager->ShowStartScreen();
         ui.OpenOverlay(ui.GetScreen<SettingsScreen>());
       }},
      {"TermsScreen", [&] { ui.ShowScreen<TermsScreen>(); }},
      {"ConsentScreen", [&] { ui.ShowScreen<ConsentScreen>(); }},
      {"InitialScreen", [&] { ui.ShowScreen<InitialScreen>(); }},
      {"LevelFailedScreen", [&] { ui.ShowScreen<LevelFailedScreen>(); }},
      {"ReviewScreen", [&] { ui.ShowScreen<ReviewScreen>(); }},
      {"SkinsScreen", [&] { scene.gameManager->OpenSkins(); }},
      {"PauseScreen",
       [&] {
         scene.gameManager->ShowStartScreen();
         StartLevel();
         ui.GetScreen<PauseScreen>()->Pause();
       }},
  };
  for (const Screen& screen : screens) {
    SCOPED_TRACE(screen.name);
    screen.show();
    Step(2);
    // The buttons a player could click: live and interactable on the screen's object.
    UIScreen* shown = nullptr;
    for (const auto& handle : ui.screens) {
      if (handle.Get() && handle.Get()->ScreenName() == screen.name) shown = handle.Get();
    }
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(shown->IsOpen());
    // What a player could click or drag there: live, interactable buttons and sliders.
    std::map<engine::SceneObject*, int> presses;  // by button; sliders are only walked over
    std::set<engine::SceneObject*> expected;
    for (engine::Button* button : shown->GetObject().GetComponentsInChildren<engine::Button>()) {
      if (!button->IsInteractable()) continue;
      button->onClick.Clear();
      engine::SceneObject* object = &button->GetObject();
      presses[object] = 0;
      expected.insert(object);
      button->onClick.Add([&presses, object] { ++presses[object]; });
    }
    for (engine::Slider* slider : shown->GetObject().GetComponentsInChildren<engine::Slider>()) {
      if (slider->interactable && slider->IsLive()) expected.insert(&slider->GetObject());
    }
    ASSERT_FALSE(presses.empty());

    // The first key shows the focus on the first element; each Tab moves on, Enter presses.
    Press(Key::Next);
    std::vector<engine::SceneObject*> visited;
    for (size_t i = 0; i < expected.size(); ++i) {
      engine::SceneObject* focused = Navigator().Focused();
      ASSERT_NE(focused, nullptr);
      ASSERT_TRUE(expected.contains(focused)) << focused->name << " is not on the screen";
      ExpectFrameAround(*focused);
      visited.push_back(focused);
      Press(Key::Submit);
      Press(Key::Next);
    }
    EXPECT_EQ(std::set<engine::SceneObject*>(visited.begin(), visited.end()), expected)
        << "every element once";
    EXPECT_EQ(Navigator().Focused(), visited.front()) << "Tab comes round";
    for (const auto& [object, count] : presses) {
      EXPECT_EQ(count, 1) << object->name;
    }
    // Shift+Tab walks back the same way.
    Press(Key::Previous);
    EXPECT_EQ(Navigator().Focused(), visited.back());
  }
}

TEST_F(MenuKeysTest, ArrowsSwipeInPlayAndSteerTheFocusInMenus) {
  Begin();
  WaitForStartScreen();
  EXPECT_TRUE(Engine().GetInput().keysSteerFocus);
  StartLevel();
  Step();
  EXPECT_FALSE(Engine().GetInput().keysSteerFocus) << "the backend swipes with them";
  EXPECT_FALSE(Navigator().steering);
  Press(Key::Back);
  ASSERT_TRUE(scene.ui->GetScreen<PauseScreen>()->IsOpen());
  Step();
  EXPECT_TRUE(Engine().GetInput().keysSteerFocus);
  // Down from Resume reaches Restart; Enter restarts the level.
  Press(Key::Down);
  EXPECT_EQ(Navigator().Focused()->name, "ResumeButton");
  Press(Key::Down);
  EXPECT_EQ(Navigator().Focused()->name, "RestartButton");
  Press(Key::Down);
  Press(Key::Down);
  EXPECT_EQ(Navigator().Focused()->name, "QuitButton");
  Press(Key::Up);
  EXPECT_EQ(Navigator().Focused()->name, "SettingsButton");
  Press(Key::Submit);
  ASSERT_TRUE(scene.ui->GetScreen<SettingsScreen>()->IsOpen());
  // The settings above take the focus; Left and Right change a focused slider.
  Press(Key::Down);
  EXPECT_EQ(Navigator().Focused()->name, "MusicSlider");
  Press(Key::Left);
  Press(Key::Left);
  EXPECT_EQ(engine::CurrentSettings().GetInt(SoundManager::MusicVolumeKey), 80);
  // Escape closes the settings, then resumes the game after the count.
  Press(Key::Back);
  EXPECT_FALSE(scene.ui->GetScreen<SettingsScreen>()->IsOpen());
  Press(Key::Back);
  Step(200);
  EXPECT_FALSE(scene.ui->GetScreen<PauseScreen>()->IsOpen());
  EXPECT_FALSE(engine::Time::IsHeld());
}

// An advertisement over the screen covers the focused button: no frame is drawn over the ad,
// Tab reaches the ad's own close button once it shows, and the focus of the screen comes back
// with it.
TEST_F(MenuKeysTest, TheFocusFrameIsNotDrawnOverAnAdvertisement) {
  Begin();
  WaitForStartScreen();
  Step(40);  // the test ads load
  Press(Key::Next);
  engine::SceneObject* focused = Navigator().Focused();
  ASSERT_NE(focused, nullptr);
  Step();
  ASSERT_TRUE(Navigator().frame->ActiveSelf());

  ASSERT_TRUE(Advertisement::IsReady("Reward_Store"));
  Advertisement::Show("Reward_Store");
  AdOverlay& overlay = *Advertisement::Instance()->overlay.Get();
  for (int frame = 0; frame < 30 && !overlay.IsOpen(); ++frame) Step();
  ASSERT_TRUE(overlay.IsOpen());
  Step();
  EXPECT_FALSE(Navigator().frame->ActiveSelf()) << "the covered focus is not drawn";
  for (int frame = 0; frame < 600 && !overlay.CanClose(); ++frame) Step();
  Press(Key::Next);
  EXPECT_EQ(Navigator().Focused(), &overlay.closeButton->GetObject());
  Step();
  ExpectFrameAround(overlay.closeButton->GetObject());
  Press(Key::Submit);
  Step(40);
  EXPECT_FALSE(overlay.IsOpen());
}

TEST_F(MenuKeysTest, EscapeGoesBackAndQuitsOnlyFromTheStartScreen) {
  Begin();
  WaitForStartScreen();
  scene.gameManager->OpenSkins();
  Step(2);
  Press(Key::Back);  // the skins screen's BACK
  Step(2);
  EXPECT_TRUE(scene.ui->GetScreen<StartScreen>()->IsOpen());
  EXPECT_FALSE(engine::App::IsQuitting());
  engine::App::SetFullscreen(true);
  Press(Key::Back);
  EXPECT_FALSE(engine::App::IsFullscreen()) << "full screen is left first";
  EXPECT_FALSE(engine::App::IsQuitting());
  Press(Key::Back);
  EXPECT_TRUE(engine::App::IsQuitting());
}

}  // namespace
}  // namespace lightfoot
