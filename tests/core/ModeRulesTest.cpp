// The rules of the modes that need no scene: stars and what a replay pays, the daily challenge's
// calendar, bonus and streak, challenge codes, and the endless run's obstacles.
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/ChallengeCode.h"
#include "core/DailyChallenge.h"
#include "core/EndlessRun.h"
#include "core/StarRating.h"
#include "save/GameData.h"
#include "support/SmallContent.h"

namespace lightfoot {
namespace {

// ---- Stars

TEST(StarRating, CompletionCleanAndWellTimedGiveOneTwoAndThreeStars) {
  struct Case {
    const char* name;
    LevelAttempt attempt;
    int stars;
  };
  const Case cases[] = {
      {"not completed", {false, 0, 8, 8}, 0},
      {"completed with a hit", {true, 1, 8, 7}, 1},
      {"clean, one swipe outside the good moment", {true, 0, 8, 7}, 2},
      {"clean with every swipe praised", {true, 0, 8, 8}, 3},
      {"well timed but hit: the third star needs the second", {true, 2, 8, 8}, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StarsFor(c.attempt), c.stars) << c.name;
  }
}

TEST(StarRating, AReplayPaysOnlyForStarsAboveTheBestOnce) {
  EXPECT_EQ(ReplayCoins(1, 3), 2 * StarCoins);
  EXPECT_EQ(ReplayCoins(2, 3), StarCoins);
  // The same stars again, or fewer: nothing, however often the level is played.
  EXPECT_EQ(ReplayCoins(3, 3), 0);
  EXPECT_EQ(ReplayCoins(3, 1), 0);
  EXPECT_EQ(ReplayCoins(-5, 99), 3 * StarCoins);  // counts out of range are clamped
}

// ---- The daily challenge

TEST(DailyCalendar, DaysAreNamedAndReadAsTheirUtcDates) {
  struct Case {
    int day;
    const char* name;
  };
  const Case cases[] = {{0, "1970-01-01"},
                        {59, "1970-03-01"},
                        {11016, "2000-02-29"},
                        {20833, "2027-01-15"},
                        {20819, "2027-01-01"}};
  for (const Case& c : cases) {
    EXPECT_EQ(daily::DayName(c.day), c.name);
    EXPECT_EQ(daily::ParseDay(c.name), c.day) << c.name;
  }
  EXPECT_EQ(daily::DayOf(20833ll * 86400 + 86399), 20833);
  EXPECT_EQ(daily::DayOf(20834ll * 86400), 20834);
  EXPECT_EQ(daily::DayOf(-5), 0);
  for (const char* bad : {"2027-02-30", "2027-13-01", "1969-12-31", "2027-1-15", "today", ""}) {
    EXPECT_FALSE(daily::ParseDay(bad)) << bad;
  }
}

TEST(DailyChallenge, EachDayPaysOnceAndTheStreakCountsDaysInARow) {
  GameData::Daily record;
  const int day = 20833;

  const daily::Outcome first = daily::Complete(record, day);
  EXPECT_TRUE(first.paid);
  EXPECT_EQ(first.coins, daily::Bonus);
  EXPECT_EQ(record.streak, 1);

  // The same day again pays nothing.
  EXPECT_FALSE(daily::Complete(record, day).paid);

  const daily::Outcome next = daily::Complete(record, day + 1);
  EXPECT_TRUE(next.paid);
  EXPECT_EQ(next.coins, daily::Bonus + daily::StreakBonus);
  EXPECT_EQ(record.streak, 2);
  EXPECT_EQ(daily::CurrentStreak(record, day + 2), 2);  // still alive the day after
  EXPECT_EQ(daily::CurrentStreak(record, day + 3), 0);  // lapsed

  // A day missed starts again at 1; the record keeps the best.
  EXPECT_TRUE(daily::Complete(record, day + 4).paid);
  EXPECT_EQ(record.streak, 1);
  EXPECT_EQ(record.bestStreak, 2);
  EXPECT_EQ(record.days, (std::vector<int>{day, day + 1, day + 4}));
}

TEST(DailyChallenge, AClockSetBackwardsPaysNothingAndKeepsTheStreak) {
  GameData::Daily record;
  const int day = 20833;
  for (int d = day; d < day + 3; ++d) daily::Complete(record, d);
  ASSERT_EQ(record.streak, 3);
  const GameData::Daily before = record;

  for (int back : {day + 1, day, day - 30}) {
    const daily::Outcome outcome = daily::Complete(record, back);
    EXPECT_FALSE(outcome.paid) << back;
    EXPECT_EQ(outcome.coins, 0);
  }
  EXPECT_EQ(record.streak, before.streak);
  EXPECT_EQ(record.bestStreak, before.bestStreak);
  EXPECT_EQ(record.days, before.days);
  // Shown on a clock still set back, the streak stands.
  EXPECT_EQ(daily::CurrentStreak(record, day - 30), 3);
  // Back on time, the next day goes on with the streak.
  EXPECT_EQ(daily::Complete(record, day + 3).streak, 4);
}

TEST(DailyChallenge, TheStreakBonusStopsGrowingAfterAWeek) {
  EXPECT_EQ(daily::CoinsFor(1), daily::Bonus);
  EXPECT_EQ(daily::CoinsFor(7), daily::Bonus + 6 * daily::StreakBonus);
  EXPECT_EQ(daily::CoinsFor(300), daily::CoinsFor(7));
  GameData::Daily record;
  for (int d = 1; d <= 20; ++d) daily::Complete(record, 20000 + d);
  EXPECT_EQ(record.days.size(), GameData::MaxDailyDays);  // the week kept, oldest dropped
  EXPECT_EQ(record.days.back(), 20020);
}

// ---- Challenge codes

ChallengeKey TestKey() { return *ParseChallengeKey("000102030405060708090a0b0c0d0e0f"); }

TEST(ChallengeCode, TheKeyedHashIsSipHash24) {
  // The reference vectors of the algorithm's paper (key 00..0f, messages 00.. of each length).
  const ChallengeKey key = TestKey();
  EXPECT_EQ(SipHash24(key, ""), 0x726fdb47dd0e0e31ull);
  std::string fifteen;
  for (char c = 0; c < 15; ++c) fifteen += c;
  EXPECT_EQ(SipHash24(key, fifteen), 0xa129ca6149be45e5ull);
  EXPECT_FALSE(ParseChallengeKey("00010203"));
  EXPECT_FALSE(ParseChallengeKey("zz0102030405060708090a0b0c0d0e0f"));
}

TEST(ChallengeCode, ACodeReadsBackAsItsRunInEitherCaseAndFromALink) {
  const Challenge challenge{"0.1.0", 4000000123u, 12345};
  const std::string code = EncodeChallenge(challenge, TestKey());
  for (const std::string& read : {code, " " + code + "\n", "#challenge=" + code, [&] {
                                    std::string lower = code;
                                    for (char& c : lower) c = static_cast<char>(std::tolower(c));
                                    return lower;
                                  }()}) {
    const DecodedChallenge decoded = DecodeChallenge(read, "0.1.0", TestKey());
    EXPECT_EQ(decoded.refusal, ChallengeRefusal::None) << read;
    EXPECT_EQ(decoded.challenge, challenge) << read;
  }
}

TEST(ChallengeCode, EveryEditOfOneCharacterIsRefused) {
  const std::string code = EncodeChallenge({"0.1.0", 77, 2500}, TestKey());
  const std::string digits = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
  int tried = 0;
  for (std::size_t at = 0; at < code.size(); ++at) {
    if (code[at] == '-' || code[at] == '.') continue;
    for (char other : digits) {
      if (other == code[at]) continue;
      std::string edited = code;
      edited[at] = other;
      const DecodedChallenge decoded = DecodeChallenge(edited, "0.1.0", TestKey());
      ++tried;
      EXPECT_NE(decoded.refusal, ChallengeRefusal::None) << edited;
      if (decoded.refusal == ChallengeRefusal::None) return;
    }
  }
  EXPECT_GT(tried, 400);
}

TEST(ChallengeCode, RefusalsSayWhy) {
  const std::string code = EncodeChallenge({"0.1.0", 77, 2500}, TestKey());
  const DecodedChallenge other = DecodeChallenge(code, "0.2.0", TestKey());
  EXPECT_EQ(other.refusal, ChallengeRefusal::OtherVersion);
  EXPECT_NE(RefusalMessage(other, "0.2.0").find("version 0.1.0"), std::string::npos);
  // The score raised by hand: the check no longer matches.
  const std::string raised = "0.1.0-2D-ZZZ-" + code.substr(code.rfind('-') + 1);
  EXPECT_EQ(DecodeChallenge(raised, "0.1.0", TestKey()).refusal, ChallengeRefusal::Forged);
  // A code made with another key is refused as well.
  const ChallengeKey otherKey = *ParseChallengeKey("ffeeddccbbaa99887766554433221100");
  EXPECT_EQ(
      DecodeChallenge(EncodeChallenge({"0.1.0", 77, 2500}, otherKey), "0.1.0", TestKey()).refusal,
      ChallengeRefusal::Forged);
  // A game without a key reads a code of its version but can check none.
  EXPECT_EQ(DecodeChallenge(code, "0.1.0", std::nullopt).refusal, ChallengeRefusal::NoKey);
  EXPECT_EQ(DecodeChallenge(code, "0.2.0", std::nullopt).refusal, ChallengeRefusal::OtherVersion);
  for (const char* bad : {"", "hello", "0.1.0-77-2500", "0.1.0-!!-1-12345678", "A B-1-1-1",
                          "0.1.0-ZZZZZZZZ-1-12345678"}) {
    EXPECT_EQ(DecodeChallenge(bad, "0.1.0", TestKey()).refusal, ChallengeRefusal::Malformed) << bad;
  }
  EXPECT_EQ(RefusalMessage(DecodeChallenge("hello", "0.1.0", TestKey()), "0.1.0"),
            "This is not a challenge code.");
}

// ---- The endless run's obstacles

// Content whose campaign brings in ids A1 (level 1), A2 and B1 (level 2), C1 (level 3) and D1,
// D2 (level 4), each with a template of its own name.
Configuration PoolContent() {
  Configuration config = testsupport::Content({{"tutorial", 1}, {"city", 4}});
  config.sharedObstacleSettings.distance = 30.f;
  config.locations[0].levels[0].data = "T1";
  const char* levels[] = {"A1/A1", "A2/B1/A1", "C1/A2", "D1/D2/C1"};
  for (int l = 0; l < 4; ++l) {
    Configuration::Level& level = config.locations[1].levels[static_cast<size_t>(l)];
    level.data = levels[l];
    std::string rest = level.data;
    while (!rest.empty()) {
      const auto slash = rest.find('/');
      level.obstacles.emplace_back().prefab.path = "Obstacles/" + rest.substr(0, slash);
      rest = slash == std::string::npos ? "" : rest.substr(slash + 1);
    }
  }
  config.locations[0].levels[0].obstacles.emplace_back().prefab.path = "Obstacles/T1";
  Configuration::ObstacleRangeSettings range;
  range.id = "C1";
  range.min = 2.f;
  range.max = 4.f;
  config.obstacleRangeSettings.push_back(range);
  return config;
}

TEST(EndlessRun, ThePoolRanksIdsByWhereTheCampaignBringsThemIn) {
  const ObstaclePool pool = ObstaclePool::FromContent(PoolContent());
  std::vector<std::string> ids;
  for (const auto& entry : pool.entries) ids.push_back(entry.id);
  // The tutorial's ids are left out; ties keep their id order.
  EXPECT_EQ(ids, (std::vector<std::string>{"A1", "A2", "B1", "C1", "D1", "D2"}));
  EXPECT_FLOAT_EQ(pool.entries[3].rank, 0.5f);
  EXPECT_FLOAT_EQ(pool.entries[3].rangeMax, 4.f);
  EXPECT_EQ(pool.entries[4].prefab.path, "Obstacles/D1");
}

TEST(EndlessRun, ASeedNamesOneRunAndItsCurveRises) {
  const ObstaclePool pool = ObstaclePool::FromContent(PoolContent());
  EndlessCurve curve;
  EndlessGenerator a(pool, curve, 9);
  EndlessGenerator b(pool, curve, 9);
  EndlessGenerator other(pool, curve, 10);
  int different = 0;
  std::set<std::string> early;
  std::set<std::string> late;
  const int count = curve.rampObstacles + 60;
  for (int i = 0; i < count; ++i) {
    EXPECT_EQ(a.Id(i), b.Id(i));
    EXPECT_EQ(a.Record(i).distance, b.Record(i).distance);
    different += a.Id(i) != other.Id(i) ? 1 : 0;
    if (i > 0) {
      EXPECT_NE(a.Id(i), a.Id(i - 1)) << "no id twice in a row, at " << i;
    }
    // Never closer in time than a pair's gap (at the speed the obstacle is met).
    EXPECT_GE(a.Record(i).distance,
              pool.sharedDistance * curve.PairGap(i) * curve.Speed(i) - 1e-3f);
    if (a.IsPair(i)) {
      EXPECT_FALSE(a.IsPair(i - 1)) << "pairs do not chain, at " << i;
    }
    const Configuration::Obstacle& record = a.Record(i);
    EXPECT_TRUE(record.clue.empty() && !record.key && !record.tutorial);
    (i < 40 ? early : late).insert(a.Id(i));
  }
  EXPECT_GT(different, count / 2);
  // The start draws from the ids the campaign brings in first; the top from all of them.
  EXPECT_EQ(early.count("D2"), 0u);
  EXPECT_EQ(late.size(), pool.entries.size());
  EXPECT_LT(curve.Speed(0), curve.Speed(curve.rampObstacles));
  EXPECT_EQ(curve.Speed(curve.rampObstacles), curve.Speed(curve.rampObstacles * 4));
  EXPECT_GT(curve.Gap(0), curve.Gap(curve.rampObstacles));
  EXPECT_FLOAT_EQ(a.DistanceBefore(3),
                  a.Record(0).distance + a.Record(1).distance + a.Record(2).distance);
}

TEST(EndlessRun, TheDrawsAreTheSameOnEveryPlatform) {
  // Whole-number arithmetic only: these values hold for every standard library and the browser.
  RunRandom random(42);
  EXPECT_EQ(random.Next(), 0xbdd732262feb6e95ull);
  EXPECT_EQ(random.Below(1000), 159);
  EXPECT_FLOAT_EQ(random.Unit(), 0.27860111f);
}

TEST(DailyLevel, TheSameDayGivesTheSameLevelAndTheNextAnother) {
  const ObstaclePool pool = ObstaclePool::FromContent(PoolContent());
  const Configuration::Level today = ComposeDailyLevel(pool, 20833, 10);
  EXPECT_EQ(ComposeDailyLevel(pool, 20833, 10).data, today.data);
  EXPECT_NE(ComposeDailyLevel(pool, 20834, 10).data, today.data);
  ASSERT_EQ(today.obstacles.size(), 10u);
  EXPECT_EQ(today.time, 12 + 3 * 10);
  for (std::size_t i = 0; i < today.obstacles.size(); ++i) {
    const auto id = today.GetObstacleId(i);
    ASSERT_TRUE(id);
    EXPECT_EQ(today.obstacles[i].prefab.path, "Obstacles/" + *id);
    // Spaced as the campaign spaces its levels.
    EXPECT_GE(today.obstacles[i].distance, pool.sharedDistance);
  }
}

}  // namespace
}  // namespace lightfoot
