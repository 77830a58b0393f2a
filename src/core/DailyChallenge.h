#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "save/GameData.h"

namespace lightfoot {

// The daily challenge's calendar and its bonus. A day is a whole day of UTC, counted from
// 1970-01-01 (day 0); the run's day is the one it began on, so a date that changes during the
// run pays the day the level belongs to.
namespace daily {

constexpr int Bonus = 100;       // coins for the first completion of a day
constexpr int StreakBonus = 25;  // and this much more for every day of the streak before it
constexpr int StreakBonusDays = 6;

// The day of a UTC time in seconds since 1970 (times before 1970 count as day 0).
int DayOf(std::int64_t utcSeconds);
// "2027-01-15".
std::string DayName(int day);
// The day of a "YYYY-MM-DD" text (from 1970 on); none for anything else.
std::optional<int> ParseDay(std::string_view text);

// What the first completion of a day paid, or that it paid nothing.
struct Outcome {
  bool paid = false;
  int coins = 0;
  int streak = 0;  // the streak after this completion
};

// Records a completion of `day`'s challenge. Only a day later than every day paid so far pays
// (so the same day never pays twice, and a clock set backwards pays nothing and leaves the
// streak and its record as they were); the day after the last one paid grows the streak, a later
// one starts it again at 1. The record's best streak never goes down.
Outcome Complete(GameData::Daily& record, int day);
// The coins of the first completion of a day that makes a streak of `streak` days.
int CoinsFor(int streak);
// The streak as it stands on `today`: the saved one while today is at most a day past the last
// paid day (or before it, on a clock set backwards), else 0 (the streak has lapsed).
int CurrentStreak(const GameData::Daily& record, int today);
// Whether `day`'s challenge was completed (among the days kept).
bool WasCompleted(const GameData::Daily& record, int day);

}  // namespace daily

}  // namespace lightfoot
