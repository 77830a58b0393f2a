/*
 * Writes the player's saved totals and the last days of the daily challenge into labels when the
 * screen opens. Modes supply the star totals and today's day number; the rest comes from the
 * progress data. Plain numbers and translated captions go through two overloads of one helper,
 * which skip labels that are not set. Nothing refreshes while the screen stays open.
 */
#include "ui/RecordsScreen.h"

#include <fmt/format.h>

#include "core/DailyChallenge.h"
#include "core/GameManager.h"
#include "core/GameModes.h"
#include "save/GameData.h"
#include "ui/Icons.h"
#include "ui/LocalizedText.h"
#include "ui/ModesScreen.h"
#include "ui/UIManager.h"

namespace lightfoot {

namespace {

void ShowValue(const engine::Handle<engine::Text>& label, const std::string& text) {
  if (engine::Text* target = label.Get()) SetPlainText(*target, text);
}

void ShowValue(const engine::Handle<engine::Text>& label, Caption caption) {
  if (engine::Text* target = label.Get()) SetCaption(*target, std::move(caption));
}

constexpr engine::Color Done{0.17f, 0.77f, 0.42f, 1.f};
constexpr engine::Color Missed{1.f, 1.f, 1.f, 0.3f};

}  // namespace

// Whole units only, the rest is cut off: 59 gives seconds, 3599 gives 59 minutes, and 3725 gives
// 62 minutes, shown as 1 hour and "02". Negative input counts as 0.
Caption RecordsScreen::TimeText(int seconds) {
  seconds = std::max(seconds, 0);
  if (seconds < 60) return Caption("records.seconds", seconds);
  const int minutes = seconds / 60;
  if (minutes < 60) return Caption("records.minutes", minutes);
  return Caption("records.hours", minutes / 60, fmt::format("{0:02}", minutes % 60));
}

void RecordsScreen::Open() {
  UIScreen::Open();
  GameModes* modes = gameManager_ ? gameManager_->modes.Get() : nullptr;
  const GameData* data = gameManager_ ? gameManager_->Data() : nullptr;
  if (!modes || !data || !data->HasProgress()) return;
  const GameData::Data& record = data->Progress();
  ShowValue(levels, std::to_string(data->CompletedLevelsCount()));
  ShowValue(stars,
            fmt::format("{0} {1} / {2}", icons::Star, modes->TotalStars(), modes->MaxStars()));
  if (record.endless.best > 0) {
    ShowValue(endless, Caption("records.endless_value", record.endless.best, record.endless.runs)
                           .After(icons::Trophy));
  } else {
    // The explicit string picks the plain text overload, so the dash is not taken for a caption
    // key.
    ShowValue(endless, std::string("-"));
  }
  const int today = modes->Today();
  ShowValue(streak, Caption("records.streak_value", daily::CurrentStreak(record.daily, today),
                            record.daily.bestStreak)
                        .After(icons::Flame));
  ShowValue(coins, fmt::format("{0} {1}", icons::Coin, record.coinsEarned));
  ShowValue(timePlayed, TimeText(record.secondsPlayed));
  const int count = static_cast<int>(weekDays.size());
  for (int i = 0; i < count; ++i) {
    // The last label is today and the first the oldest day: with seven labels, i = 0 is today - 6
    // and i = 6 is today.
    const int day = today - (count - 1 - i);
    const std::string name = daily::DayName(day);
    if (engine::Text* label = weekDays[static_cast<size_t>(i)].Get()) {
      // Keeps the last two characters, so the name must have at least two: with fewer, the
      // subtraction wraps and substr throws.
      label->text = name.substr(name.size() - 2);
    }
    // There may be fewer marks than labels; days beyond them get a label only.
    if (i < static_cast<int>(weekMarks.size())) {
      if (engine::Text* mark = weekMarks[static_cast<size_t>(i)].Get()) {
        const bool done = daily::WasCompleted(record.daily, day);
        mark->text = done ? icons::Check : icons::Cross;
        mark->color = done ? Done : Missed;
      }
    }
  }
}

void RecordsScreen::Back() {
  if (UIManager* ui = UIManager::Instance()) ui->ShowScreen<ModesScreen>();
}

}  // namespace lightfoot
