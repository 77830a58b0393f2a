/*
 * Fills the texts of a menu from the saved progress each time it opens, and turns its buttons into
 * calls on the game modes, the game manager or the screen manager. The texts are written on
 * opening only, so they show the state of that moment. Each button looks up what it needs when
 * pressed and does nothing if that is absent.
 */
#include "ui/ModesScreen.h"

#include <fmt/format.h>

#include "engine/ui/RectTransform.h"

#include "core/DailyChallenge.h"
#include "core/GameManager.h"
#include "core/GameModes.h"
#include "save/GameData.h"
#include "ui/Icons.h"
#include "ui/LevelsScreen.h"
#include "ui/LocalizedText.h"
#include "ui/RecordsScreen.h"
#include "ui/UIManager.h"
#include "ui/WidgetSwitches.h"

namespace lightfoot {

namespace {
// How far the new run's button moves aside for the best run's.
constexpr float NewRunShift = 230.f;
}  // namespace

GameModes* ModesScreen::Modes() const { return gameManager_ ? gameManager_->modes.Get() : nullptr; }

void ModesScreen::Open() {
  UIScreen::Open();
  GameModes* modes = Modes();
  const GameData* data = gameManager_ ? gameManager_->Data() : nullptr;
  // The base class has opened the screen by now; without progress the widgets just keep what they
  // had.
  if (!modes || !data || !data->HasProgress()) return;
  const GameData::Data& record = data->Progress();
  if (engine::Text* best = endlessBest.Get()) {
    SetCaption(*best, record.endless.best > 0
                          ? Caption("modes.best", record.endless.best).After(icons::Trophy)
                          : Caption("modes.how_far"));
  }
  SetShown(raceBestButton, record.endless.best > 0);
  // A new run alone takes the middle of its card; beside the best run's button, the left half.
  if (engine::Button* button = newRunButton.Get()) {
    if (auto* rect = button->GetObject().GetComponent<engine::RectTransform>()) {
      // Both branches set the position, so the button also returns to the middle if the best score
      // is gone at a later opening.
      rect->anchoredPosition.x = record.endless.best > 0 ? -NewRunShift : 0.f;
    }
  }
  if (engine::Text* status = dailyStatus.Get()) {
    const int today = modes->Today();
    const int streak = daily::CurrentStreak(record.daily, today);
    if (daily::WasCompleted(record.daily, today)) {
      SetCaption(*status, Caption("modes.daily_done", streak).After(icons::Check));
    } else {
      // The day is not done yet, so the coins are those of the streak it would make: with a streak
      // of 3, the sum for 4. The streak shown beside it is still 3.
      SetCaption(*status, Caption("modes.daily_bonus", daily::CoinsFor(streak + 1), icons::Coin,
                                  icons::Flame, streak)
                              .After(icons::Calendar));
    }
  }
  if (engine::Text* total = starsTotal.Get()) {
    SetPlainText(*total,
                 fmt::format("{0} {1} / {2}", icons::Star, modes->TotalStars(), modes->MaxStars()));
  }
}

void ModesScreen::NewRun() {
  if (GameModes* modes = Modes()) modes->StartEndless(GameModes::NewSeed());
}

void ModesScreen::RaceBest() {
  GameModes* modes = Modes();
  const GameData* data = gameManager_ ? gameManager_->Data() : nullptr;
  if (!modes || !data || !data->HasProgress()) return;
  // Starting from the seed saved with the best score is what makes this the same run again, where
  // NewRun asks for a new seed.
  modes->StartEndless(data->Progress().endless.bestSeed);
}

void ModesScreen::Daily() {
  if (GameModes* modes = Modes()) modes->StartDaily();
}

void ModesScreen::Levels() {
  if (UIManager* ui = UIManager::Instance()) ui->ShowScreen<LevelsScreen>();
}

void ModesScreen::Records() {
  if (UIManager* ui = UIManager::Instance()) ui->ShowScreen<RecordsScreen>();
}

void ModesScreen::Back() {
  if (gameManager_) gameManager_->ShowStartScreen();
}

}  // namespace lightfoot
