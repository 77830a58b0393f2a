#pragma once

#include "engine/Component.h"

namespace lightfoot {

// The screens as the game core sees them: which one to show, and what the screens must refresh
// when progress changes. The screen manager (`UIManager`, in ui/, above the game core) is the one
// implementation, so the game manager shows screens without naming a screen class. Every call
// acts at once, on the main thread.
class ScreenNavigator : public engine::Component {
 public:
  // The screens the game core asks for.
  enum class Screen {
    Start,
    LevelComplete,
    Skins,
    SkinUnlocked,
    SkinTrial,
    BonusGame,
    BonusCase,
    NextLocation,
    CompleteStory,
    Connection,
    RunResult,  // the end of a level or run of a mode other than the campaign
    Challenge,  // a friend's challenge waiting to be played
  };

  // Shows `screen` and closes the other screens that are open.
  virtual void ShowScreen(Screen screen) = 0;
  // Whether `screen` is among the screens the last show opened.
  virtual bool IsActive(Screen screen) const = 0;
  // Whether `screen` is open now (shown, or open over the others).
  virtual bool IsOpen(Screen screen) const = 0;

  // Keeps the screens on show, then shows the connection screen.
  virtual void ShowConnectionScreen() = 0;
  // Shows again the screens kept by the last ShowConnectionScreen; false (and nothing shown)
  // when none were kept.
  virtual bool ShowScreensBeforeConnection() = 0;

  // The coin gain pop-up, for `amount` coins.
  virtual void ShowMoneyGain(int amount) = 0;
  // The level-complete screen's money counter shows `money`.
  virtual void RefreshMoney(int money) = 0;
  // The in-level screen's level timer shows or hides.
  virtual void ShowLevelTimer(bool show) = 0;
  // The bonus case screen's key counter shows `keys`, when that screen is open.
  virtual void UpdateBonusKeys(int keys) = 0;
  // The bonus case screen's money counter shows the money now.
  virtual void UpdateBonusMoney() = 0;
  // The bonus case screen offers more keys for an advertisement, or ends the game.
  virtual void OfferMoreKeys() = 0;
  virtual void FinishBonusCases() = 0;
  // Whether the skins screen is busy unlocking a skin.
  virtual bool IsUnlockingSkin() const = 0;
  // One more level advanced, counted towards the rate reminder.
  virtual void CountTowardsReview() = 0;
};

}  // namespace lightfoot
