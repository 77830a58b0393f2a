// The saved record of GameData: its field table, reading and writing. Kept apart from the
// component so that the record's reader builds on its own (the save fuzz target links only this).
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/Fields.h"

#include "save/GameData.h"

namespace lightfoot {

// ---- Records

void GameData::Skin::DescribeFields(engine::FieldTable<Skin>& t) {
  t.Add("id", &Skin::id);
  t.Add("unlocked", &Skin::unlocked);
  t.Add("explored", &Skin::explored);
  t.Add("watchedAds", &Skin::watchedAds);
}

void GameData::Location::Level::DescribeFields(engine::FieldTable<Level>& t) {
  t.Add("completed", &Level::completed);
  // The bounds match the rule in the record: a level holds 0 to 3 stars, and 0 is also its default
  // when the file has no such field.
  t.Add("stars", &Level::stars).Range(0, 3);
}

void GameData::Endless::DescribeFields(engine::FieldTable<Endless>& t) {
  t.Add("best", &Endless::best).Range(0, std::numeric_limits<int>::max());
  // No range here, unlike the two counts beside it: the field is an unsigned 32-bit number and can
  // hold any seed of that width.
  t.Add("bestSeed", &Endless::bestSeed);
  t.Add("runs", &Endless::runs).Range(0, std::numeric_limits<int>::max());
}

void GameData::Daily::DescribeFields(engine::FieldTable<Daily>& t) {
  t.Add("lastDay", &Daily::lastDay).Range(0, std::numeric_limits<int>::max());
  t.Add("streak", &Daily::streak).Range(0, std::numeric_limits<int>::max());
  t.Add("bestStreak", &Daily::bestStreak).Range(0, std::numeric_limits<int>::max());
  t.Add("days", &Daily::days);
}

void GameData::Location::DescribeFields(engine::FieldTable<Location>& t) {
  t.Add("id", &Location::id);
  t.Add("levels", &Location::levels);
}

void GameData::Data::DescribeFields(engine::FieldTable<Data>& t) {
  t.Add("version", &Data::version);
  t.Add("location", &Data::location);
  t.Add("level", &Data::level);
  t.Add("completeTutorial", &Data::completeTutorial);
  t.Add("bonusKeys", &Data::bonusKeys);
  t.Add("money", &Data::money);
  t.Add("skin", &Data::skin);
  t.Add("locationBonus", &Data::locationBonus);
  t.Add("bestCase", &Data::bestCase);
  t.Add("bestCaseType", &Data::bestCaseType);
  t.Add("bestCaseValue", &Data::bestCaseValue);
  t.Add("bestCaseItem", &Data::bestCaseItem);
  t.Add("trialSkinLevelsCount", &Data::trialSkinLevelsCount);
  t.Add("skins", &Data::skins);
  t.Add("locations", &Data::locations);
  t.Add("endless", &Data::endless);
  t.Add("daily", &Data::daily);
  t.Add("coinsEarned", &Data::coinsEarned).Range(0, std::numeric_limits<int>::max());
  t.Add("secondsPlayed", &Data::secondsPlayed).Range(0, std::numeric_limits<int>::max());
}

// Goes by the completed flag alone and not by the stars; a location with no levels gives 0.
int GameData::Location::CompletedLevelsCount() const {
  int count = 0;
  for (const Level& level : levels) count += level.completed ? 1 : 0;
  return count;
}

// Locations with 3 and 5 completed levels give 8. Only records in this list count, so those moved
// to the retired list are left out.
int GameData::Data::CompletedLevelsCount() const {
  int count = 0;
  for (const Location& record : locations) count += record.CompletedLevelsCount();
  return count;
}

namespace {

// A 64-bit hash fed a whole value at a time (FNV-1a's steps on words; texts byte by byte). It
// runs on every frame, so it stays a few multiplications per field.
class Hash {
 public:
  // Each step starts from the hash so far, so the order of the calls matters as well as the
  // values. Multiplying carries differences only towards the higher bits; the shift by 29 folds
  // them back so that the low bits depend on them too.
  void Add(std::uint64_t value) {
    hash_ ^= value;
    hash_ *= 1099511628211ull;
    hash_ ^= hash_ >> 29;
  }
  void Add(const std::optional<std::string>& text) {
    // Unset adds 0, an empty text adds 1 and "ab" adds 3. With the length first, the neighbours
    // "ab", "c" and "a", "bc" feed different sequences although their letters are the same.
    Add(text ? text->size() + 1 : 0);  // unset and empty differ
    if (!text) return;
    // Unsigned, because a signed char of 0x80 or more would be sign-extended and flip the upper
    // bits of the hash on some platforms only.
    for (const unsigned char c : *text) {
      hash_ ^= c;
      hash_ *= 1099511628211ull;
    }
  }
  std::uint64_t Value() const { return hash_; }

 private:
  std::uint64_t hash_ = 14695981039346656037ull;
};

// Widens with the sign, so different ints stay different: 5 stays 5 and -1 becomes the word with
// all 64 bits set.
std::uint64_t Whole(int value) {
  return static_cast<std::uint64_t>(static_cast<std::int64_t>(value));
}

}  // namespace

// Every field of the record, in its order; a field added to the record is added here too.
std::uint64_t GameData::Data::Fingerprint() const {
  // Equal records always give equal values. Two different records could in principle share one,
  // and such a change would go unnoticed until a later one alters the value.
  Hash hash;
  hash.Add(Whole(version));
  hash.Add(location);
  hash.Add(Whole(level));
  hash.Add(completeTutorial);
  hash.Add(Whole(bonusKeys));
  hash.Add(Whole(money));
  hash.Add(skin);
  hash.Add(locationBonus);
  hash.Add(bestCase);
  hash.Add(Whole(bestCaseType));
  hash.Add(Whole(bestCaseValue));
  hash.Add(bestCaseItem);
  hash.Add(Whole(trialSkinLevelsCount));
  // The size goes in before the entries, here and for the lists below, so that a level moved from
  // the end of one location to the start of the next changes the hash.
  hash.Add(skins.size());
  for (const Skin& record : skins) {
    hash.Add(record.id);
    hash.Add(record.unlocked);
    hash.Add(record.explored);
    hash.Add(Whole(record.watchedAds));
  }
  hash.Add(locations.size());
  for (const Location& record : locations) {
    hash.Add(record.id);
    hash.Add(record.levels.size());
    for (const Location::Level& entry : record.levels) {
      hash.Add(entry.completed);
      hash.Add(Whole(entry.stars));
    }
  }
  hash.Add(Whole(endless.best));
  // Already unsigned, so it widens without the sign step of Whole.
  hash.Add(endless.bestSeed);
  hash.Add(Whole(endless.runs));
  hash.Add(Whole(daily.lastDay));
  hash.Add(Whole(daily.streak));
  hash.Add(Whole(daily.bestStreak));
  hash.Add(daily.days.size());
  for (const int day : daily.days) hash.Add(Whole(day));
  hash.Add(Whole(coinsEarned));
  hash.Add(Whole(secondsPlayed));
  return hash.Value();
}

std::string GameData::Data::ToJson() const { return engine::WriteRecord(*this).dump(); }

bool GameData::Data::Read(const std::string& text, Data& data, std::string& error) {
  engine::ReadContext context;
  // Fields a newer game added are not ours to refuse.
  context.AllowUnknownFields(true);
  engine::Json json;
  // Filled apart from the caller's record, which therefore stays as it was when reading fails. It
  // starts from the defaults, so a field absent from the text ends as its default and not as the
  // caller's earlier value.
  Data read;
  // The record is read only from text that parsed; problems of both steps are looked up in the
  // same context below.
  if (engine::ParseJson(text, json, context)) engine::ReadRecord(json, read, context);
  if (context.HasErrors()) {
    // Drops the caller's old text, then joins the problems: "a" and "b" become "a; b". On success
    // the error text is not touched.
    error.clear();
    for (const std::string& line : context.Errors()) {
      if (!error.empty()) error += "; ";
      error += line;
    }
    return false;
  }
  data = std::move(read);
  return true;
}

GameData::Data GameData::Data::FromJson(const std::string& text) {
  Data data;
  std::string error;
  // Turns the joined problems into the exception's message; the half-made record is dropped with
  // the stack.
  if (!Read(text, data, error)) throw std::runtime_error(error);
  return data;
}

}  // namespace lightfoot
