#include "ui/ModesScreen.h"

#include <fmt/format.h>

#include "engine/ui/RectTransform.h"

#include "core/DailyChallenge.h"
#include "core/GameManager.h"
#include "core/GameModes.h"
#include "save/GameData.h"
#include "ui/Icons.h"
#include "ui/LevelsScreen.h"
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
  if (!modes || !data || !data->HasProgress()) return;
  const GameData::Data& record = data->Progress();
  if (engine::Text* best = endlessBest.Get()) {
    best->text = record.endless.best > 0
                     ? fmt::format("{0} BEST {1}", icons::Trophy, record.endless.best)
                     : std::string("How far can you go?");
  }
  SetShown(raceBestButton, record.endless.best > 0);
  // A new run alone takes the middle of its card; beside the best run's button, the left half.
  if (engine::Button* button = newRunButton.Get()) {
    if (auto* rect = button->GetObject().GetComponent<engine::RectTransform>()) {
      rect->anchoredPosition.x = record.endless.best > 0 ? -NewRunShift : 0.f;
    }
  }
  if (engine::Text* status = dailyStatus.Get()) {
    const int today = modes->Today();
    const int streak = daily::CurrentStreak(record.daily, today);
    status->text =
        daily::WasCompleted(record.daily, today)
            ? fmt::format("{0} Done today. Streak {1}", icons::Check, streak)
            : fmt::format("{0} Bonus {1} {2}  {3} Streak {4}", icons::Calendar,
                          daily::CoinsFor(streak + 1), icons::Coin, icons::Flame, streak);
  }
  if (engine::Text* total = starsTotal.Get()) {
    total->text = fmt::format("{0} {1} / {2}", icons::Star, modes->TotalStars(), modes->MaxStars());
  }
}

void ModesScreen::NewRun() {
  if (GameModes* modes = Modes()) modes->StartEndless(GameModes::NewSeed());
}

void ModesScreen::RaceBest() {
  GameModes* modes = Modes();
  const GameData* data = gameManager_ ? gameManager_->Data() : nullptr;
  if (!modes || !data || !data->HasProgress()) return;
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
