// The progress the modes add to the saved record: stars, the endless run, the daily challenge and
// the record's counts. Older saves load without them; a hostile value is refused as every other
// field's is (the file kept aside, the progress from the last good copy).
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/AtomicFile.h"
#include "engine/Notices.h"

#include "content/Configuration.h"
#include "save/GameData.h"
#include "support/EngineFixture.h"
#include "support/SmallContent.h"

namespace lightfoot {
namespace {

using testsupport::Content;

class ModeFieldsTest : public testsupport::EngineFixture {
 protected:
  std::string PathOf(const char* name) const { return (dataDir_.Path() / name).string(); }
  // Binary mode keeps line ends as they are, so what is read back can be compared byte for byte
  // with what was written.
  static void Write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }
  static std::string Read(const std::string& path) {
    std::string text;
    engine::ReadWholeFile(path, &text);
    return text;
  }
  // Runs Initialize at once with the default version fields, so a file the test needs must be
  // written before this call. The saves written here carry version 1, which those defaults accept.
  GameData& Start(const Configuration& config) {
    GameData& data = *Scene().CreateObject("GameData")->AddComponent<GameData>();
    data.Initialize(config);
    return data;
  }
};

TEST_F(ModeFieldsTest, ASaveOfAnOlderGameLoadsWithTheModesAtTheirStart) {
  // The second level is an empty object, so even completed is missing there. Missing keys take
  // their defaults and do not count as damage.
  const std::string older =
      R"({"version":1,"location":"office","level":1,"money":70,"completeTutorial":true,)"
      R"("locations":[{"id":"office","levels":[{"completed":true},{}]}]})";
  Write(PathOf(GameData::FileName), older);
  GameData& data = Start(Content({{"office", 2}}));
  EXPECT_EQ(data.Progress().money, 70);
  EXPECT_EQ(data.GetLevel("office", 0)->stars, 0);
  EXPECT_EQ(data.Progress().endless.best, 0);
  EXPECT_EQ(data.Progress().daily.lastDay, 0);
  // No copy was set aside, so the old save was accepted as it is and not replaced after a failed
  // load.
  EXPECT_TRUE(testsupport::FilesStartingWith(PathOf(GameData::FileName) + ".corrupt-").empty());
}

TEST_F(ModeFieldsTest, TheModesFieldsAreWrittenAfterTheOthersAndReadBack) {
  GameData& data = Start(Content({{"office", 2}}));
  GameData::Data& record = data.Progress();
  record.locations[0].levels[0] = {true, 3};
  // The seed 3000000000 is above 2147483647, the largest signed 32-bit value, so it survives only
  // if it is kept and written as unsigned.
  record.endless = {4200, 3000000000u, 7};
  record.daily.lastDay = 20833;
  record.daily.streak = 2;
  record.daily.bestStreak = 5;
  record.daily.days = {20832, 20833};
  record.coinsEarned = 900;
  record.secondsPlayed = 3600;
  ASSERT_TRUE(data.Save());

  const std::string text = Read(PathOf(GameData::FileName));
  EXPECT_NE(text.find(R"({"completed":true,"stars":3})"), std::string::npos) << text;
  const auto locations = text.find(R"("locations":)");
  const auto endless = text.find(R"("endless":{"best":4200,"bestSeed":3000000000,"runs":7})");
  ASSERT_NE(endless, std::string::npos) << text;
  // If the locations key were absent, find would give npos, the largest position, and this check
  // would fail as well.
  EXPECT_LT(locations, endless);
  // The closing brace belongs to the searched text, so a match also shows that secondsPlayed is
  // the last key of the record.
  EXPECT_NE(text.find(R"("daily":{"lastDay":20833,"streak":2,"bestStreak":5,)"
                      R"("days":[20832,20833]},"coinsEarned":900,"secondsPlayed":3600})"),
            std::string::npos)
      << text;

  // The record as it was saved: the new engine takes the old one's game data with it.
  const std::string saved = record.ToJson();
  MakeEngine();
  GameData& again = Start(Content({{"office", 2}}));
  EXPECT_EQ(again.Progress().ToJson(), saved);
}

TEST_F(ModeFieldsTest, HostileStarsAndScoresAreKeptAsideAndTheProgressSurvives) {
  // The progress as the last save wrote it, and the same file with one field spoiled.
  const std::string good =
      R"({"version":1,"location":"office","level":1,"money":70,"completeTutorial":true,)"
      R"("locations":[{"id":"office","levels":[{"completed":true,"stars":2},{}]}],)"
      R"("endless":{"best":300,"bestSeed":5,"runs":2},"daily":{"lastDay":20833,"streak":1,)"
      R"("bestStreak":1,"days":[20833]}})";
  struct Case {
    const char* name;
    const char* from;
    const char* to;
  };
  // Each case swaps one piece of the good text for a bad one. The limits show in the values: stars
  // may be 3 but not 4, and 4294967296 is one more than an unsigned 32-bit seed can hold. The
  // others are of a wrong kind: a text, a fraction, a number or list where another shape is due.
  const Case cases[] = {
      {"negative stars", R"("stars":2)", R"("stars":-1)"},
      {"too many stars", R"("stars":2)", R"("stars":4)"},
      {"huge stars", R"("stars":2)", R"("stars":1e12)"},
      {"stars as text", R"("stars":2)", R"("stars":"3")"},
      {"negative best", R"("best":300)", R"("best":-300)"},
      {"huge best", R"("best":300)", R"("best":99999999999)"},
      {"best as text", R"("best":300)", R"("best":"lots")"},
      {"fractional best", R"("best":300)", R"("best":300.5)"},
      {"seed past 32 bits", R"("bestSeed":5)", R"("bestSeed":4294967296)"},
      {"negative streak", R"("streak":1,)", R"("streak":-2,)"},
      {"days not a list", R"("days":[20833])", R"("days":20833)"},
      {"the endless record not an object", R"("endless":{"best":300,"bestSeed":5,"runs":2})",
       R"("endless":[1,2])"},
  };
  const Configuration config = Content({{"office", 2}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one data folder, so each starts with a new engine and with the files of the
    // case before removed.
    MakeEngine();
    for (const char* name : {GameData::FileName, GameData::LastGoodFileName}) {
      std::filesystem::remove(PathOf(name));
    }
    // Copies set aside by an earlier case would otherwise be counted below, where exactly one is
    // expected.
    for (const auto& copy : testsupport::FilesStartingWith(PathOf(GameData::FileName) + ".")) {
      std::filesystem::remove(copy);
    }
    std::string hostile = good;
    // Guards the table: if a piece did not occur in the good text, there would be nothing to spoil
    // and replace would be given an invalid position.
    ASSERT_NE(hostile.find(c.from), std::string::npos);
    hostile.replace(hostile.find(c.from), std::string(c.from).size(), c.to);
    Write(PathOf(GameData::LastGoodFileName), good);
    Write(PathOf(GameData::FileName), hostile);
    // The spoiled file is the newer one: it would win if it could be used.
    std::filesystem::last_write_time(
        PathOf(GameData::LastGoodFileName),
        std::filesystem::last_write_time(PathOf(GameData::FileName)) - std::chrono::seconds(5));

    GameData& data = Start(config);
    const auto copies = testsupport::FilesStartingWith(PathOf(GameData::FileName) + ".corrupt-");
    ASSERT_EQ(copies.size(), 1u);
    // The copy set aside holds the refused bytes unchanged, not a repaired version of them.
    EXPECT_EQ(Read(copies[0]), hostile);
    // The values come from the last good copy. In the case with 4 stars, for example, the level is
    // back at 2, and not at 0 or at a trimmed 3.
    EXPECT_EQ(data.Progress().money, 70);
    EXPECT_EQ(data.GetLevel("office", 0)->stars, 2);
    EXPECT_EQ(data.Progress().endless.best, 300);
    EXPECT_EQ(data.Progress().daily.streak, 1);
    // What was written over the spoiled file reads back as it is.
    GameData::Data reread;
    std::string error;
    // Read reports a refusal through its result and the error text, so a file that was rewritten
    // but still bad would show here.
    EXPECT_TRUE(GameData::Data::Read(Read(PathOf(GameData::FileName)), reread, error)) << error;
  }
}

TEST_F(ModeFieldsTest, StarsOfALevelNotCompletedAndOddDailyDaysAreDropped) {
  // These values are tidied and not refused. The 3 stars are in range but belong to a level that
  // was not completed, so they become 0. Of the ten days, 0 and -4 are dropped as not positive,
  // which leaves eight; the oldest, 20830, goes too, so that the latest seven remain.
  Write(PathOf(GameData::FileName),
        R"({"version":1,"locations":[{"id":"office","levels":[{"completed":false,"stars":3}]}],)"
        R"("daily":{"days":[0,-4,20830,20831,20832,20833,20834,20835,20836,20837]}})");
  GameData& data = Start(Content({{"office", 1}}));
  EXPECT_EQ(data.GetLevel("office", 0)->stars, 0);
  EXPECT_EQ(data.Progress().daily.days,
            (std::vector<int>{20831, 20832, 20833, 20834, 20835, 20836, 20837}));
}

TEST_F(ModeFieldsTest, AChangeOfStarsIsSavedWithinASecond) {
  GameData& data = Start(Content({{"office", 1}}));
  // The record is changed through the pointer from GetLevel, with no call that announces the
  // change, so SaveIfChanged has to find it by itself.
  data.GetLevel("office", 0)->completed = true;
  data.GetLevel("office", 0)->stars = 2;
  // The first call passes no time and the second the whole delay at once, so the test covers the
  // wait without really waiting. Flush stands before the read, so that the file is looked at only
  // after pending work is done.
  data.SaveIfChanged(0.f);
  data.SaveIfChanged(GameData::SaveDelaySeconds);
  data.Flush();
  EXPECT_NE(Read(PathOf(GameData::FileName)).find(R"("stars":2)"), std::string::npos);
}

}  // namespace
}  // namespace lightfoot
