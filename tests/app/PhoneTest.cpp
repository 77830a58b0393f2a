// What a phone gets from the game beyond the desktop's: vibrations on a death, a praised swipe
// and coins coming in (with the player's switch for them, offered only where the device can
// vibrate), and a how-to-play page that names the finger's swipes instead of keys.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/App.h"
#include "engine/StoredSettings.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include "content/TriggerType.h"
#include "support/PlayFixture.h"
#include "ui/GameScreen.h"
#include "ui/Haptics.h"
#include "ui/InitialScreen.h"
#include "ui/SettingsScreen.h"

namespace lightfoot {
namespace {

class PhoneTest : public PlayFixture {
 protected:
  // A device that vibrates: every pattern asked for is kept.
  void WithVibrator() {
    beforeScene = [this] {
      Engine().GetApp().vibrator = [this](const std::vector<int>& pattern) {
        vibrations.push_back(pattern);
      };
    };
  }
  std::string Caption(const char* button) {
    engine::SceneObject* object = Scene().Find(button);
    return object ? object->GetComponentInChildren<engine::Text>()->text
                  : "(no " + std::string(button) + ")";
  }
  SettingsScreen& Settings() { return *scene.ui->GetScreen<SettingsScreen>(); }

  std::vector<std::vector<int>> vibrations;
};

TEST_F(PhoneTest, ADeathAPraisedSwipeAndCoinsVibrateUntilThePlayerSwitchesItOff) {
  WithVibrator();
  Begin();
  StartLevel();
  GameManager& game = *scene.gameManager;
  const std::vector<std::vector<int>> none;
  ASSERT_EQ(vibrations, none) << "nothing before the level's events";

  GameScreen::OnPraise.Invoke();
  scene.ui->GetScreen<GameScreen>()->ShowFloatingMessage("PERFECT");  // the judge's praise
  game.SetMoney(game.Money() + 25);
  game.GameOver(TriggerType::Laser);
  Step();
  EXPECT_EQ(vibrations,
            (std::vector<std::vector<int>>{Haptics::PraisePattern, Haptics::PraisePattern,
                                           Haptics::RewardPattern, Haptics::DeathPattern}));

  // Switched off on the settings, the same events stay still; the switch is stored.
  vibrations.clear();
  scene.ui->OpenOverlay(&Settings());
  EXPECT_EQ(Caption("VibrationButton"), "VIBRATION: ON");
  Settings().ToggleVibration();
  EXPECT_EQ(Caption("VibrationButton"), "VIBRATION: OFF");
  EXPECT_EQ(engine::CurrentSettings().GetInt(Haptics::VibrationKey, 1), 0);
  GameScreen::OnPraise.Invoke();
  game.SetMoney(game.Money() + 25);
  EXPECT_EQ(vibrations, none);
}

TEST_F(PhoneTest, ALevelLostWithoutAHazardIsNoDeath) {
  WithVibrator();
  Begin();
  StartLevel();
  scene.gameManager->GameOver(TriggerType::None);  // a time-out or a missing letter
  Step();
  EXPECT_TRUE(vibrations.empty());
}

TEST_F(PhoneTest, WithoutAVibratorThereIsNoSwitchAndNothingVibrates) {
  Begin();
  WaitForStartScreen();
  EXPECT_FALSE(engine::App::CanVibrate());
  EXPECT_FALSE(Haptics::IsOn());
  scene.ui->OpenOverlay(&Settings());
  Step();
  ASSERT_TRUE(Settings().vibrationLabel);
  const engine::Transform* button = Settings().vibrationLabel->GetTransform().Parent();
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->GetObject().name, "VibrationButton");
  EXPECT_FALSE(button->GetObject().ActiveInHierarchy());
  EXPECT_TRUE(Scene().Find("FullscreenButton")->ActiveInHierarchy());
  engine::App::Vibrate(Haptics::DeathPattern);  // asked of a device that cannot: nothing happens
}

TEST_F(PhoneTest, HowToPlayNamesTheControlsOfTheDeviceInHand) {
  const auto steps = [this] {
    const InitialScreen* initial = Scene().FindFirst<InitialScreen>(true);
    engine::SceneObject* page = initial ? initial->tutorial.Get() : nullptr;
    engine::Transform* label = page ? page->GetTransform().Find("Steps") : nullptr;
    return label ? label->GetObject().GetComponent<engine::Text>()->text : std::string();
  };
  struct Case {
    bool touchFirst;
    const char* names;
    const char* never;
  };
  for (const Case c : {Case{false, "Keys: arrows or WASD", "corner to corner"},
                       Case{true, "Swipe up, down, to the sides or corner to corner.", "Keys:"}}) {
    SCOPED_TRACE(c.touchFirst ? "a phone" : "a desktop");
    beforeScene = [this, c] { Engine().GetApp().touchFirst = c.touchFirst; };
    Begin();
    EXPECT_NE(steps().find(c.names), std::string::npos) << steps();
    EXPECT_EQ(steps().find(c.never), std::string::npos) << steps();
  }
}

}  // namespace
}  // namespace lightfoot
