#include "core/DailyChallenge.h"

#include <algorithm>

#include <fmt/format.h>

#include "util/Saturating.h"

namespace lightfoot::daily {

int DayOf(std::int64_t utcSeconds) {
  constexpr std::int64_t SecondsPerDay = 86400;
  if (utcSeconds < 0) return 0;
  return static_cast<int>(std::min<std::int64_t>(utcSeconds / SecondsPerDay, 1 << 30));
}

std::string DayName(int day) {
  // The civil date of a day count (the proleptic Gregorian calendar, as std::chrono's
  // year_month_day has it), worked out by hand so every standard library gives the same text.
  const int z = day + 719468;
  const int era = (z >= 0 ? z : z - 146096) / 146097;
  const int dayOfEra = z - era * 146097;
  const int yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const int monthIndex = (5 * dayOfYear + 2) / 153;
  const int dayOfMonth = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
  const int month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
  const int year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
  return fmt::format("{:04}-{:02}-{:02}", year, month, dayOfMonth);
}

std::optional<int> ParseDay(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  const auto number = [&](std::size_t from, std::size_t count) {
    int value = 0;
    for (std::size_t i = from; i < from + count; ++i) {
      if (text[i] < '0' || text[i] > '9') return -1;
      value = value * 10 + (text[i] - '0');
    }
    return value;
  };
  const int year = number(0, 4);
  const int month = number(5, 2);
  const int dayOfMonth = number(8, 2);
  if (year < 1970 || month < 1 || month > 12 || dayOfMonth < 1 || dayOfMonth > 31) {
    return std::nullopt;
  }
  // Days from the civil date (the inverse of DayName), then checked by going back.
  const int y = year - (month <= 2 ? 1 : 0);
  const int era = y / 400;
  const int yearOfEra = y - era * 400;
  const int dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + dayOfMonth - 1;
  const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  const int day = era * 146097 + dayOfEra - 719468;
  if (DayName(day) != text) return std::nullopt;  // 2027-02-30 and the like
  return day;
}

int CoinsFor(int streak) {
  return Bonus + StreakBonus * std::clamp(streak - 1, 0, StreakBonusDays);
}

Outcome Complete(GameData::Daily& record, int day) {
  Outcome outcome;
  outcome.streak = record.streak;
  if (day <= record.lastDay) return outcome;
  record.streak =
      record.lastDay > 0 && day == record.lastDay + 1 ? SaturatingAdd(record.streak, 1) : 1;
  record.bestStreak = std::max(record.bestStreak, record.streak);
  record.lastDay = day;
  record.days.push_back(day);
  if (record.days.size() > GameData::MaxDailyDays) record.days.erase(record.days.begin());
  outcome.paid = true;
  outcome.streak = record.streak;
  outcome.coins = CoinsFor(record.streak);
  return outcome;
}

int CurrentStreak(const GameData::Daily& record, int today) {
  if (record.lastDay <= 0) return 0;
  return today <= record.lastDay + 1 ? record.streak : 0;
}

bool WasCompleted(const GameData::Daily& record, int day) {
  return std::find(record.days.begin(), record.days.end(), day) != record.days.end();
}

}  // namespace lightfoot::daily
