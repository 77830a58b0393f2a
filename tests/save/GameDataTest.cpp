/*
 * Checks how GameData loads, repairs and saves the player's record. Most tests put a JSON text in
 * the data folder or leave the file absent, create the component, and call Initialize, which loads
 * the file, fits it to the Configuration and leaves the result in Progress(). The outcome is then
 * read from the record in memory, from the file parsed again with Data::FromJson, and from the log
 * the fixture captures. The file and the version fields have to be set before Initialize, because
 * that call compares them.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/AtomicFile.h"
#include "engine/StoredSettings.h"

#include "content/Configuration.h"
#include "save/GameData.h"
#include "support/EngineFixture.h"
#include "support/SmallContent.h"

namespace lightfoot {
namespace {

using testsupport::Content;

class GameDataTest : public testsupport::EngineFixture {
 protected:
  // Gives the component before Initialize has run, so that a test can still set version and
  // prefsVersion.
  GameData& MakeGameData() { return *Scene().CreateObject("GameData")->AddComponent<GameData>(); }
  std::string FilePath() const { return (dataDir_.Path() / GameData::FileName).string(); }
  // The stream is a temporary, closed at the end of the statement, so the text is on disk before
  // the next call reads it.
  void WriteFile(const std::string& text) const { std::ofstream(FilePath()) << text; }
  std::string ReadFile() const {
    std::string text;
    engine::ReadWholeFile(FilePath(), &text);
    return text;
  }
};

TEST_F(GameDataTest, WritesTheRecordCompactlyInDeclarationOrderWithNullTexts) {
  GameData::Data data;
  data.version = 3;
  data.level = 2;
  data.money = 40;
  data.skin = "agent";
  GameData::Skin skin;
  skin.id = "agent";
  skin.unlocked = true;
  data.skins.push_back(skin);
  GameData::Location location;
  location.id = "office";
  // The inner braces set completed only, so stars keeps its default and is written as 0.
  location.levels = {{true}, {false}};
  data.locations.push_back(location);

  // The text is compared whole, so a reordered key, an added space or a left-out default fails the
  // test. Optional texts that were not set, such as location, are written as null and not skipped.
  const std::string expected =
      R"({"version":3,"location":null,"level":2,"completeTutorial":false,"bonusKeys":0,)"
      R"("money":40,"skin":"agent","locationBonus":false,"bestCase":null,"bestCaseType":0,)"
      R"("bestCaseValue":0,"bestCaseItem":null,"trialSkinLevelsCount":0,)"
      R"("skins":[{"id":"agent","unlocked":true,"explored":false,"watchedAds":0}],)"
      R"("locations":[{"id":"office","levels":[{"completed":true,"stars":0},)"
      R"({"completed":false,"stars":0}]}],"endless":{"best":0,"bestSeed":0,"runs":0},)"
      R"("daily":{"lastDay":0,"streak":0,"bestStreak":0,"days":[]},"coinsEarned":0,)"
      R"("secondsPlayed":0})";
  EXPECT_EQ(data.ToJson(), expected);

  // The way back: null has to become an optional without a value, not an empty text, or the second
  // ToJson would differ from the first.
  GameData::Data back = GameData::Data::FromJson(expected);
  EXPECT_EQ(back.ToJson(), expected);
  EXPECT_FALSE(back.location.has_value());
}

TEST_F(GameDataTest, MissingFileGivesAFreshSavedRecordWithoutWarnings) {
  Configuration config = Content({{"office", 2}}, {"agent"});
  GameData& gameData = MakeGameData();
  gameData.version = 4;
  gameData.Initialize(config);

  EXPECT_EQ(log_.Count(engine::LogLevel::Warning), 1);  // only the first-run settings reset
  EXPECT_TRUE(log_.Contains("Force clear prefs!"));
  EXPECT_EQ(gameData.Progress().version, 4);
  ASSERT_TRUE(std::filesystem::exists(FilePath()));
  // Both sides go through ToJson, so this compares the records and not the layout of the file.
  EXPECT_EQ(GameData::Data::FromJson(ReadFile()).ToJson(), gameData.Progress().ToJson());
}

TEST_F(GameDataTest, DifferentVersionClearsTheRecordAndRewritesTheFileAtOnce) {
  Configuration config = Content({{"office", 2}}, {"agent"});
  // The file is readable and differs only in its version, 1 against the 2 set below, which is
  // enough to drop the 500 coins.
  WriteFile(R"({"version":1,"money":500})");
  GameData& gameData = MakeGameData();
  gameData.version = 2;
  gameData.Initialize(config);

  EXPECT_TRUE(log_.Contains("Force clear game data!"));
  EXPECT_EQ(gameData.Progress().money, 0);
  EXPECT_EQ(GameData::Data::FromJson(ReadFile()).version, 2);
  EXPECT_FALSE(std::filesystem::exists(FilePath() + GameData::CorruptSuffix));
}

TEST_F(GameDataTest, UnreadableFileIsKeptBesideTheFreshRecord) {
  Configuration config = Content({{"office", 2}}, {"agent"});
  // Cut off after the colon, so the parser fails before there is any record to migrate.
  const std::string broken = R"({"version":1,"money":)";
  WriteFile(broken);
  GameData& gameData = MakeGameData();
  gameData.Initialize(config);

  EXPECT_TRUE(log_.ContainsSubstring("Failed to load game data! "));
  std::string kept;
  // Looked up by prefix, because the name of a kept copy may go on after the suffix.
  const auto copies = testsupport::FilesStartingWith(FilePath() + GameData::CorruptSuffix);
  ASSERT_EQ(copies.size(), 1u);
  ASSERT_TRUE(engine::ReadWholeFile(copies[0], &kept));
  EXPECT_EQ(kept, broken);
  // The file itself has been replaced by the fresh record, which already holds the one location of
  // the content.
  EXPECT_EQ(GameData::Data::FromJson(ReadFile()).locations.size(), 1u);
}

TEST_F(GameDataTest, WrongValueTypesCountAsUnreadable) {
  Configuration config = Content({{"office", 2}}, {"agent"});
  // This is well-formed JSON. The text in a number's place is what makes the load fail, with the
  // same log message as a broken file.
  WriteFile(R"({"version":1,"money":"lots"})");
  GameData& gameData = MakeGameData();
  gameData.Initialize(config);
  EXPECT_TRUE(log_.ContainsSubstring("Failed to load game data! "));
  EXPECT_EQ(gameData.Progress().money, 0);
}

TEST_F(GameDataTest, MigrationBringsTheRecordInLineWithTheContent) {
  // Content: four locations (the last is new), a new skin at the end. Level records pair with
  // content locations by position, which holds while locations are only appended.
  Configuration config =
      Content({{"tutorial", 1}, {"office", 6}, {"vault", 2}, {"lab", 3}}, {"agent", "ninja"});
  // One case per location: tutorial has two saved levels and the content one, so it shrinks;
  // office grows from one to six; vault grows from none to two; lab has no record and is appended
  // with three.
  WriteFile(R"({"version":1,"location":"office","level":9,)"
            R"("skins":[{"id":"agent","unlocked":false,"explored":true,"watchedAds":0}],)"
            R"("locations":[{"id":"tutorial","levels":[{"completed":true},{"completed":true}]},)"
            R"({"id":"office","levels":[{"completed":true}]},)"
            R"({"id":"vault","levels":[]}]})");
  GameData& gameData = MakeGameData();
  gameData.Initialize(config);

  const GameData::Data& data = gameData.Progress();
  ASSERT_EQ(data.locations.size(), 4u);
  const std::vector<std::pair<std::string, size_t>> expected = {
      {"tutorial", 1}, {"office", 6}, {"vault", 2}, {"lab", 3}};
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(data.locations[i].id, expected[i].first);
    EXPECT_EQ(data.locations[i].levels.size(), expected[i].second) << expected[i].first;
  }
  // Growing office from one level to six must keep the result already saved for the first.
  EXPECT_TRUE(data.locations[1].levels[0].completed);
  EXPECT_EQ(data.level, 5);  // 9 lowered to the last of six levels
  ASSERT_EQ(data.skins.size(), 2u);
  EXPECT_TRUE(data.skins[0].unlocked);  // the first skin is always owned
  EXPECT_EQ(data.skins[1].id, "ninja");
  EXPECT_FALSE(data.skins[1].unlocked);
  // The tutorial does not count for the game, but does for the record.
  EXPECT_EQ(gameData.CompletedLevelsCount(), 1);
  // The tutorial had two completed levels, but one was cut with the surplus. The remaining one and
  // the first of office make 2.
  EXPECT_EQ(data.CompletedLevelsCount(), 2);
}

TEST_F(GameDataTest, SavedLocationThatNoLongerExistsResetsTheLevel) {
  Configuration config = Content({{"office", 6}}, {"agent"});
  // Level 3 would be valid for the six levels of office, but it belonged to a location that is
  // gone, so it is not carried over.
  WriteFile(R"({"version":1,"location":"moon","level":3})");
  GameData& gameData = MakeGameData();
  gameData.Initialize(config);
  EXPECT_EQ(gameData.Progress().level, 0);
}

TEST_F(GameDataTest, FailedMigrationGivesARecordFilledFromTheContent) {
  // Two records with one id pair up with the content by position and fail the migration.
  Configuration config = Content({{"office", 2}, {"lab", 1}}, {"agent"});
  // The first pair matches, office with office. The second sets a saved office against the
  // content's lab, and that mismatch fails the migration.
  WriteFile(R"({"version":1,"money":70,"locations":[{"id":"office","levels":[]},)"
            R"({"id":"office","levels":[]}]})");
  GameData& gameData = MakeGameData();
  gameData.Initialize(config);

  EXPECT_TRUE(log_.ContainsSubstring("Failed to update saved game data with content! "));
  const GameData::Data& data = gameData.Progress();
  // The 70 coins go too: a failed migration replaces the whole record, not just the locations.
  EXPECT_EQ(data.money, 0);
  ASSERT_EQ(data.locations.size(), 2u);
  EXPECT_EQ(data.locations[0].levels.size(), 2u);
  ASSERT_NE(gameData.GetLevel("lab", 0), nullptr);
  ASSERT_EQ(data.skins.size(), 1u);
  EXPECT_TRUE(data.skins[0].unlocked);
}

TEST_F(GameDataTest, MissingLevelRecordIsLoggedAndGivesNothing) {
  Configuration config = Content({{"office", 2}}, {"agent"});
  GameData& gameData = MakeGameData();
  gameData.Initialize(config);
  // Office has the levels 0 and 1, so 5 is past the end. The answer is a null pointer and a log
  // line; the next lookup does the same for an unknown location.
  EXPECT_EQ(gameData.GetLevel("office", 5), nullptr);
  EXPECT_TRUE(log_.Contains("GameData Cannot get level! location: office level: 5"));
  EXPECT_EQ(gameData.GetLevel("lab", 0), nullptr);
  EXPECT_TRUE(log_.Contains("GameData Cannot get level! location: lab level: 0"));
}

TEST_F(GameDataTest, ChangedSettingsVersionClearsEveryStoredSettingOnce) {
  Configuration config = Content({{"office", 2}}, {"agent"});
  engine::StoredSettings& settings = engine::CurrentSettings();
  // The stored version 1 differs from the 2 asked for below; terms is there to show that unrelated
  // settings go as well.
  settings.SetInt("prefsVersion", 1);
  settings.SetInt("terms", 1);
  GameData& gameData = MakeGameData();
  gameData.prefsVersion = 2;
  gameData.Initialize(config);

  EXPECT_TRUE(log_.Contains("Force clear prefs!"));
  EXPECT_FALSE(settings.HasKey("terms"));
  // The new version has to be stored after the clear. Otherwise the clear would take it along and
  // the next start would clear again.
  EXPECT_EQ(settings.GetInt("prefsVersion"), 2);

  // Without this, the message of the first run would still be found below.
  log_.Clear();
  gameData.Initialize(config);  // same version now: nothing is cleared
  EXPECT_FALSE(log_.Contains("Force clear prefs!"));
}

TEST_F(GameDataTest, FailedSaveIsLoggedAndKeepsTheRecordInMemory) {
  Configuration config = Content({{"office", 2}}, {"agent"});
  GameData& gameData = MakeGameData();
  gameData.Initialize(config);
  // A folder where the file should be: the rename over it fails.
  std::filesystem::remove(FilePath());
  std::filesystem::create_directory(FilePath());
  gameData.Progress().money = 12;
  EXPECT_FALSE(gameData.Save());
  EXPECT_TRUE(log_.ContainsSubstring("Cannot save game data! "));
  EXPECT_EQ(gameData.Progress().money, 12);
}

TEST_F(GameDataTest, ExploringAndUnlockingSaveAndLosingFocusSaves) {
  Configuration config = Content({{"office", 2}}, {"agent", "ninja"});
  GameData& gameData = MakeGameData();
  gameData.Initialize(config);

  // No Save is called in this part: the file is read straight after each call, so the call itself
  // must have written it.
  gameData.ExploreSkin("ninja");
  GameData::Data saved = GameData::Data::FromJson(ReadFile());
  EXPECT_TRUE(saved.skins[1].explored);
  EXPECT_FALSE(saved.skins[1].unlocked);
  gameData.UnlockSkin("ninja");
  saved = GameData::Data::FromJson(ReadFile());
  EXPECT_TRUE(saved.skins[1].unlocked);

  // A change made directly through Progress() does not reach the file by itself, which is why
  // gaining focus below still finds 0 there.
  gameData.Progress().money = 99;
  gameData.OnAppFocus(true);
  EXPECT_EQ(GameData::Data::FromJson(ReadFile()).money, 0);
  gameData.OnAppFocus(false);
  EXPECT_EQ(GameData::Data::FromJson(ReadFile()).money, 99);
}

// A closed window or a hidden page may never lose focus first: a pause and the quit save too,
// a resume does not.
TEST_F(GameDataTest, PausingAndQuittingSaveButResumingDoesNot) {
  Configuration config = Content({{"office", 2}}, {"agent"});
  GameData& gameData = MakeGameData();
  gameData.Initialize(config);

  gameData.Progress().money = 10;
  // False means resuming. The file keeps the 0 from before, though memory already holds 10.
  gameData.OnAppPause(false);
  EXPECT_EQ(GameData::Data::FromJson(ReadFile()).money, 0);
  gameData.OnAppPause(true);
  EXPECT_EQ(GameData::Data::FromJson(ReadFile()).money, 10);
  gameData.Progress().money = 20;
  gameData.OnAppQuit();
  EXPECT_EQ(GameData::Data::FromJson(ReadFile()).money, 20);
}

}  // namespace
}  // namespace lightfoot
