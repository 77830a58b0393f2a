/*
 * Starts GameData on progress files that are broken, out of step with the content or impossible to
 * replace, and checks the record, the files and the notices that result. A test writes its files
 * first and then calls Start, because Initialize does the loading. MakeEngine begins another run
 * over the same data folder, so what one run leaves on disk is what the next one finds. A save
 * that cannot be used turns up beside the original under a ".corrupt-" name.
 */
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

class GameDataRecoveryTest : public testsupport::EngineFixture {
 protected:
  std::string SavePath() const { return (dataDir_.Path() / GameData::FileName).string(); }
  std::string TempPath() const { return (dataDir_.Path() / GameData::TempFileName).string(); }
  static void Write(const std::string& path, const std::string& text) {
    // Binary mode keeps the bytes exact for the comparisons, and the temporary stream closes the
    // file at the end of the statement, before a start can read it.
    std::ofstream(path, std::ios::binary) << text;
  }
  static std::string Read(const std::string& path) {
    std::string text;
    engine::ReadWholeFile(path, &text);
    return text;
  }
  // Looks at the folder anew on each call, so a list taken before a start does not show what that
  // start put aside.
  std::vector<std::string> Copies() const {
    return testsupport::FilesStartingWith(SavePath() + ".corrupt-");
  }
  // Adds a GameData to the current scene only; a test that wants a second run calls MakeEngine
  // before it.
  GameData& Start(const Configuration& config) {
    GameData& data = *Scene().CreateObject("GameData")->AddComponent<GameData>();
    data.Initialize(config);
    return data;
  }
};

// Every file the game cannot use as it is: kept byte for byte, the player told, play goes on
// with a record that the next start reads.
TEST_F(GameDataRecoveryTest, HostileSavesAreKeptAsideAndNeverCrashTheStart) {
  // Brackets nested 200000 deep would exhaust the stack of a parser that recurses without a limit.
  // The next text hides a shallower nest of 5000 in a field of an otherwise ordinary record.
  const std::string deep = std::string(200000, '[') + std::string(200000, ']');
  const std::string deepObject =
      R"({"version":1,"skins":)" + std::string(5000, '[') + std::string(5000, ']') + "}";
  // Beyond broken syntax, these are values that do not fit: 1e309 is past the largest double,
  // 10000000000 past a 32-bit int, and 2.5 is no whole level. Others have a missing or different
  // version, a wrong type for a field, or the same location id twice.
  const std::vector<std::string> hostile = {
      deep,
      deepObject,
      R"({"version":1,"money":1e309})",
      R"({"version":1,"money":10000000000})",
      R"({"version":1,"money":-1e400})",
      R"({"version":1,"level":2.5})",
      R"({"money":500})",  // no version
      R"({"version":7,"money":500})",
      "[]",
      "null",
      "",
      "\xEF\xBB\xBF",
      R"({"version":1,"skin":"\xff\xfe"})",
      R"({"version":1,"locations":[{"id":"office","levels":[{"completed":"yes"}]}]})",
      R"({"version":1,"locations":{"id":"office"}})",
      R"({"version":1,"locations":[{"id":"office"},{"id":"office"}]})",
  };
  const Configuration config = Content({{"office", 2}});
  for (const std::string& text : hostile) {
    SCOPED_TRACE(text.substr(0, 60));
    MakeEngine();
    // The folder outlives the engine, so copies from the previous text would spoil the count of
    // one below.
    for (const auto& copy : Copies()) std::filesystem::remove(copy);
    Write(SavePath(), text);
    GameData& data = Start(config);

    // Two of the texts hold 500 coins, so zero also shows that no part of a refused file is taken
    // over.
    EXPECT_EQ(data.Progress().money, 0);
    ASSERT_EQ(data.Progress().locations.size(), 1u);
    const auto copies = Copies();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(Read(copies[0]), text);
    const auto notices = engine::Notices::Posted();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find("gameData.json.corrupt-"), std::string::npos) << notices[0];
    std::string error;
    GameData::Data reread;
    // The start has already put a readable record in the place of the refused file, without a call
    // to Save here.
    EXPECT_TRUE(GameData::Data::Read(Read(SavePath()), reread, error)) << error;
  }
}

TEST_F(GameDataRecoveryTest, EachUnusableStartKeepsItsOwnCopy) {
  const Configuration config = Content({{"office", 2}});
  Write(SavePath(), "first broken");
  Start(config);
  MakeEngine();
  Write(SavePath(), "second broken");
  Start(config);

  const auto copies = Copies();
  // If both starts chose the same name, the second copy would replace the first and only one would
  // be left.
  ASSERT_EQ(copies.size(), 2u);
  std::vector<std::string> texts = {Read(copies[0]), Read(copies[1])};
  // Sorted so that the check does not depend on the order in which the copies are listed.
  std::sort(texts.begin(), texts.end());
  EXPECT_EQ(texts, (std::vector<std::string>{"first broken", "second broken"}));
}

TEST_F(GameDataRecoveryTest, AnUnusableSaveIsRecoveredFromTheCompletionCopy) {
  const Configuration config = Content({{"office", 2}});
  // The byte order mark in front must be skipped here, although a file holding nothing but the
  // mark counts as unusable.
  Write(TempPath(),
        "\xEF\xBB\xBF"
        R"({"version":1,"money":70,"location":"office","level":1,)"
        R"("locations":[{"id":"office","levels":[{"completed":true},{}]}]})");
  Write(SavePath(), R"({"version":1,"money":)");
  GameData& data = Start(config);

  EXPECT_EQ(data.Progress().money, 70);
  EXPECT_EQ(data.Progress().level, 1);
  EXPECT_TRUE(data.Progress().locations[0].levels[0].completed);
  EXPECT_TRUE(log_.ContainsSubstring("Recovered game data from "));
  // The broken save is kept aside even when its progress could be recovered from elsewhere.
  EXPECT_EQ(Copies().size(), 1u);
  EXPECT_EQ(GameData::Data::FromJson(Read(SavePath())).money, 70);
}

TEST_F(GameDataRecoveryTest, RecordsAreMatchedToTheContentById) {
  // The saved records are in another order than the content's locations.
  const Configuration config = Content({{"office", 2}, {"lab", 3}});
  // Matched by position, office would get lab's record and show level 0 completed instead of level
  // 1, which is what the checks on both office levels tell apart.
  Write(SavePath(), R"({"version":1,"locations":[)"
                    R"({"id":"lab","levels":[{"completed":true},{},{}]},)"
                    R"({"id":"office","levels":[{},{"completed":true}]}]})");
  GameData& data = Start(config);

  ASSERT_NE(data.GetLevel("office", 1), nullptr);
  EXPECT_TRUE(data.GetLevel("office", 1)->completed);
  EXPECT_FALSE(data.GetLevel("office", 0)->completed);
  EXPECT_TRUE(data.GetLevel("lab", 0)->completed);
  // In memory the records follow the order of the content, not that of the file.
  EXPECT_EQ(data.Progress().locations[0].id, "office");
  EXPECT_EQ(data.Progress().CompletedLevelsCount(), 2);
  EXPECT_TRUE(Copies().empty());
}

TEST_F(GameDataRecoveryTest, RecordsOfLocationsTheContentLacksStayInTheFile) {
  Write(SavePath(), R"({"version":1,"location":"office","locations":[)"
                    R"({"id":"moon","levels":[{"completed":true},{"completed":true}]},)"
                    R"({"id":"office","levels":[{"completed":true}]}]})");
  GameData& data = Start(Content({{"office", 1}}));
  ASSERT_EQ(data.Progress().locations.size(), 1u);
  // The two completed levels of moon are held apart and do not count.
  EXPECT_EQ(data.CompletedLevelsCount(), 1);
  ASSERT_EQ(data.RetiredLocations().size(), 1u);
  // The input had no "stars", so finding them shows that the start wrote the file anew and carried
  // moon's record along.
  EXPECT_NE(
      Read(SavePath())
          .find(
              R"({"id":"moon","levels":[{"completed":true,"stars":0},{"completed":true,"stars":0}]})"),
      std::string::npos);

  // Content that has the location again gets its progress back.
  MakeEngine();
  GameData& later = Start(Content({{"office", 1}, {"moon", 2}}));
  ASSERT_NE(later.GetLevel("moon", 1), nullptr);
  EXPECT_TRUE(later.GetLevel("moon", 1)->completed);
  EXPECT_TRUE(later.RetiredLocations().empty());
}

TEST_F(GameDataRecoveryTest, AnUnknownSavedLocationKeepsACopyAndTellsThePlayer) {
  const std::string text = R"({"version":1,"location":"moon","level":3,"money":40})";
  Write(SavePath(), text);
  GameData& data = Start(Content({{"office", 6}}));
  // Level 3 would exist in office, which has six, but it was counted in moon, so it starts again
  // at 0. Money belongs to no location and stays.
  EXPECT_EQ(data.Progress().level, 0);
  EXPECT_EQ(data.Progress().money, 40);
  ASSERT_EQ(Copies().size(), 1u);
  EXPECT_EQ(Read(Copies()[0]), text);
  EXPECT_EQ(engine::Notices::Posted().size(), 1u);
}

TEST_F(GameDataRecoveryTest, UnknownFieldsOfANewerGameAreIgnored) {
  // The unknown keys sit both at the top and inside a skin, under the known version 1. A different
  // version, by contrast, gets the whole file refused.
  Write(SavePath(), R"({"version":1,"money":12,"friends":["a"],"skins":[{"id":"agent","hat":1}]})");
  GameData& data = Start(Content({{"office", 1}}));
  EXPECT_EQ(data.Progress().money, 12);
  EXPECT_TRUE(Copies().empty());
}

TEST_F(GameDataRecoveryTest, OrphanTemporaryFilesAreRemovedAtStart) {
  // A leftover of an atomic write is a dot, the target's name and six characters. The third file
  // has a longer ending and must survive.
  Write((dataDir_.Path() / ".gameData.json.Ab12Cd").string(), "half");
  Write((dataDir_.Path() / ".tempGameData.json.xY9z0Q").string(), "half");
  Write((dataDir_.Path() / ".gameData.json.keep-me-please").string(), "not ours");
  Start(Content({{"office", 1}}));
  EXPECT_FALSE(std::filesystem::exists(dataDir_.Path() / ".gameData.json.Ab12Cd"));
  EXPECT_FALSE(std::filesystem::exists(dataDir_.Path() / ".tempGameData.json.xY9z0Q"));
  EXPECT_TRUE(std::filesystem::exists(dataDir_.Path() / ".gameData.json.keep-me-please"));
}

TEST_F(GameDataRecoveryTest, ASaveThatCannotBeWrittenIsToldOnceAndPlayGoesOn) {
  GameData& data = Start(Content({{"office", 1}}));
  // The start may have left a save here, and a folder cannot be created over an existing file.
  std::filesystem::remove(SavePath());
  std::filesystem::create_directory(SavePath());  // the rename over it fails
  data.Progress().money = 5;
  EXPECT_FALSE(data.Save());
  EXPECT_FALSE(data.Save());
  EXPECT_EQ(engine::Notices::Posted(),
            std::vector<std::string>{engine::UnwritableDataFolderNotice});
  EXPECT_EQ(data.Progress().money, 5);
}

// Fails one step of the atomic write; the file must hold the old or the new progress afterwards.
const char* gFailingStep = nullptr;
// The hook is handed over as a plain function that captures nothing, so the step to fail reaches
// it through the global; with null there, no step fails.
bool FailStep(const char* step) { return gFailingStep && std::string(step) == gFailingStep; }

TEST_F(GameDataRecoveryTest, AFailedSaveStepLeavesTheOldOrTheNewProgress) {
  const Configuration config = Content({{"office", 2}});
  // A failure up to the rename leaves the file with 10 coins in place. The directory sync comes
  // after the rename, so by then 20 may already be there although Save reports failure.
  for (const char* step : {"write", "fsync", "rename", "dirsync"}) {
    SCOPED_TRACE(step);
    MakeEngine();
    GameData& data = Start(config);
    data.Progress().money = 10;
    ASSERT_TRUE(data.Save());

    gFailingStep = step;
    engine::SetAtomicWriteFaultForTesting(&FailStep);
    data.Progress().money = 20;
    EXPECT_FALSE(data.Save());
    // Lifted before the next engine is made, so that the following start can write normally.
    engine::SetAtomicWriteFaultForTesting(nullptr);
    gFailingStep = nullptr;

    MakeEngine();
    const int money = Start(config).Progress().money;
    EXPECT_TRUE(money == 10 || money == 20) << money;
    EXPECT_TRUE(Copies().empty());
    // A failed write may leave its temporary file behind, but none may remain once the next start
    // is done.
    EXPECT_TRUE(
        testsupport::FilesStartingWith((dataDir_.Path() / ".gameData.json.").string()).empty());
  }
}

}  // namespace
}  // namespace lightfoot
