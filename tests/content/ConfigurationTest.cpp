/*
 * Checks the game's content data: its defaults, the field names of its file, and the values worked
 * out from it. A level keeps its obstacle ids in one text split by slashes, next to a list of
 * obstacles, and the two are matched by position alone. Skins record played trials in a single
 * stored text. Skin code reaches the settings through a global pointer, so the tests that need
 * them create a scope first, which puts a settings file of its own in place.
 */
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Fields.h"
#include "engine/Log.h"
#include "engine/StoredSettings.h"

#include "content/Configuration.h"
#include "support/TempDir.h"
#include "util/Extensions.h"

namespace {

using lightfoot::Configuration;
using Availability = Configuration::Skin::Availability;

// A stored-settings file of its own, made current for the test.
class StoredSettingsScope {
 public:
  StoredSettingsScope() : settings_(dir_ / "settings.json") {
    // The global pointer refers to a member of this object, so the scope has to outlive every use
    // of the current settings in its test.
    engine::SetCurrentSettings(&settings_);
  }
  // Runs before the members are destroyed, so the global pointer never refers to a dead object.
  ~StoredSettingsScope() { engine::SetCurrentSettings(nullptr); }
  engine::StoredSettings& Settings() { return settings_; }
  // Lets a test open the same file a second time and see what was saved, apart from what is held
  // in memory.
  std::string Path() const { return dir_ / "settings.json"; }

 private:
  // Must stay above settings_: members are built in this order and destroyed in reverse, so the
  // directory exists before the file's path is made and outlasts the settings.
  testsupport::TempDir dir_;
  engine::StoredSettings settings_;
};

TEST(Configuration, NewContentStartsWithTheDocumentedDefaults) {
  // Nothing is loaded, so the values below come from the type itself.
  const Configuration config;
  EXPECT_EQ(config.sceneryRange, 1.f);
  EXPECT_EQ(config.sceneryPerLevel, 10);
  EXPECT_EQ(config.sceneryGap, 2.f);
  EXPECT_TRUE(config.SpawnOnlyMoneyBooster);
  EXPECT_EQ(config.maxBoostersPerObstacle, 2);
  EXPECT_EQ(config.boosterAdditionalTime, 5);
  EXPECT_EQ(config.boosterAdditionalMoney, 50);
  EXPECT_EQ(config.shieldDuration, 5.f);
  EXPECT_EQ(config.randomTrialSkinsEveryLevel, 5);
  EXPECT_EQ(config.shopAdReward, 300);
  EXPECT_EQ(config.BaseGameSpeed(), 20.f);
  EXPECT_EQ(config.unscaledGameSpeed, 1.f);
  EXPECT_EQ(config.scaledGameSpeed, 1.f);
  EXPECT_EQ(config.locationKeysCount, 3);
  EXPECT_EQ(config.moreKeysCount, 1);
  EXPECT_EQ(config.giftLevelRate, 2);
  EXPECT_EQ(config.giftFinalReward, 200);
  EXPECT_EQ(config.giftSkinChance, 20);
  EXPECT_EQ(config.laserColorMode, lightfoot::LaserColorMode::Random);
  EXPECT_EQ(config.characterMotionMode, lightfoot::CharactersAnimationMode::Root);

  const auto& shared = config.sharedObstacleSettings;
  EXPECT_EQ(shared.distance, 75.f);
  EXPECT_EQ(shared.slowMotionDistance, 15.f);
  EXPECT_EQ(shared.projectorMoveSpeed, 10.f);
  for (float one :
       {shared.enableFlamersDistance, shared.selectDistance, shared.tutorialDistance,
        shared.minDistance, shared.criticalDistance, shared.enterDistance, shared.exitDistance}) {
    EXPECT_EQ(one, 1.f);
  }

  EXPECT_EQ(Configuration::Level{}.time, 30);
  EXPECT_TRUE(Configuration::Level{}.obstacles.empty());
  EXPECT_EQ(Configuration::Obstacle{}.startColor, engine::Color(1.f, 1.f, 1.f, 1.f));
  EXPECT_EQ(Configuration::Obstacle{}.endColor, engine::Color(1.f, 1.f, 1.f, 1.f));
  EXPECT_EQ(Configuration::PlayerMove{}.animationSpeed, 1.f);
  EXPECT_EQ(Configuration::PlayerMove{}.duration, 1.f);
  // A new skin has the Default entry and not an empty list, which makes it available for Default
  // without any setup.
  EXPECT_EQ(Configuration::Skin{}.AvailabilityList(),
            std::vector<Availability>{Availability::Default});
  EXPECT_EQ(config.GetGoogleSheetsSettings().levelsSheet, "New lvls (04.05)");
  EXPECT_EQ(config.GetGoogleSheetsSettings().obstacleRangesSheet, "Obstacle range");
}

// The field names are the content file's format.
TEST(Configuration, FileFieldsFollowTheDeclarationOrder) {
  // The whole list is compared at once, so a field that is added, removed, renamed or moved fails
  // here until the expected list is changed in the same place.
  std::vector<std::string> names;
  for (const auto& field : engine::FieldTable<Configuration>::Of().Fields()) {
    names.push_back(field->Name());
  }
  // Names must match letter for letter, including the capital at the start of
  // SpawnOnlyMoneyBooster.
  const std::vector<std::string> expected = {"endLevelWithElevator",
                                             "slowmotion",
                                             "allowJumpOutOfRange",
                                             "correctSwipeChance",
                                             "termsUrl",
                                             "privacyPolicyUrl",
                                             "bonusCases",
                                             "bonusCaseIcons",
                                             "sceneryRange",
                                             "sceneryPerLevel",
                                             "sceneryGap",
                                             "playerMoves",
                                             "relatedDirections",
                                             "mainAnchor",
                                             "randomLaserColors",
                                             "burnedSkin",
                                             "skins",
                                             "tutorials",
                                             "locations",
                                             "giftLevel",
                                             "boosters",
                                             "SpawnOnlyMoneyBooster",
                                             "maxBoostersPerObstacle",
                                             "boosterAdditionalTime",
                                             "boosterAdditionalMoney",
                                             "shieldDuration",
                                             "slowdownOnBreakWall",
                                             "speedUpOnBooster",
                                             "slowdownOnBooster",
                                             "slowdownOnPoison",
                                             "randomTrialSkins",
                                             "randomTrialSkinsEveryLevel",
                                             "shopAdReward",
                                             "laserColorMode",
                                             "characterMotionMode",
                                             "floatingMessages",
                                             "obstacleRewardByLevel",
                                             "gameSpeed",
                                             "unscaledGameSpeed",
                                             "scaledGameSpeed",
                                             "menuMusic",
                                             "projectorPrefab",
                                             "elevatorPrefab",
                                             "giftPrefab",
                                             "cluePrefab",
                                             "keyPrefab",
                                             "skinRenderer",
                                             "destructibleDebris",
                                             "locationKeysCount",
                                             "moreKeysCount",
                                             "giftLevelRate",
                                             "giftFinalReward",
                                             "giftSkinChance",
                                             "obstacleRangeSettings",
                                             "sharedObstacleSettings",
                                             "alphabet",
                                             "googleSheetsSettings",
                                             "levelSettings"};
  EXPECT_EQ(names, expected);
}

TEST(Configuration, GameSpeedIsTheProductOfItsThreeFactors) {
  Configuration config;
  // The changes build on each other: 20 * 1 * 1 = 20, then 20 * 1 * 0.5 = 10, then 20 * -1 * 0.5 =
  // -10, and last 2 * -1 * 0.5 = -1. A negative factor is not held at zero, so the speed can turn
  // backwards.
  EXPECT_EQ(config.GameSpeed(), 20.f);
  config.scaledGameSpeed = 0.5f;
  EXPECT_EQ(config.GameSpeed(), 10.f);
  config.unscaledGameSpeed = -1.f;
  EXPECT_EQ(config.GameSpeed(), -10.f);
  config.SetBaseGameSpeed(2.f);
  EXPECT_EQ(config.GameSpeed(), -1.f);
}

TEST(ConfigurationSkin, TrialPlayedMeansTheIdOccursInTheStoredText) {
  StoredSettingsScope scope;
  Configuration::Skin skin;
  skin.id = "Ninja";
  EXPECT_FALSE(skin.IsTrialPlayed());  // nothing stored

  // Ids are joined with nothing between them and looked up as plain text. An id that lies inside
  // another one, or across the joint of two, therefore counts as played, and this matters when a
  // new id is chosen. Upper and lower case are different.
  scope.Settings().SetString("trial_skins", "NinjaRedmask");
  struct Case {
    const char* id;
    bool played;
  };
  const Case cases[] = {{"Ninja", true}, {"Redmask", true}, {"jaRed", true},  // across the joint
                        {"ask", true},   {"Agent", false},  {"ninja", false}};
  for (const Case& c : cases) {
    skin.id = c.id;
    EXPECT_EQ(skin.IsTrialPlayed(), c.played) << c.id;
  }
}

TEST(ConfigurationSkin, MarkingATrialAppendsTheIdOnceAndSaves) {
  StoredSettingsScope scope;
  Configuration::Skin ninja;
  ninja.id = "Ninja";
  Configuration::Skin agent;
  agent.id = "Agent";

  ninja.SetIsTrialPlayed(true);
  agent.SetIsTrialPlayed(false);  // the value is ignored: the flag only becomes true
  // The text goes from "Ninja" to "NinjaAgent" and stays there, since an id that is already found
  // is not added again.
  ninja.SetIsTrialPlayed(true);
  EXPECT_EQ(scope.Settings().GetString("trial_skins"), "NinjaAgent");
  EXPECT_TRUE(agent.IsTrialPlayed());

  // The test never calls Save itself, so finding the text in the file shows that marking a trial
  // saves it.
  engine::StoredSettings reread(scope.Path());
  EXPECT_EQ(reread.GetString("trial_skins"), "NinjaAgent");
}

TEST(ConfigurationSkin, IsAvailableWhenTheListsShareAnEntry) {
  Configuration::Skin skin;
  skin.SetAvailabilityList({Availability::Case});
  // One common entry is enough, whatever else the lists hold: {Gift, Case} and {Case} share Case.
  // If either list is empty there is nothing to share, and the answer is false.
  EXPECT_TRUE(skin.IsAvailable({Availability::Gift, Availability::Case}));
  EXPECT_TRUE(skin.IsAvailable({Availability::Case}));
  EXPECT_FALSE(skin.IsAvailable({Availability::Gift}));
  EXPECT_FALSE(skin.IsAvailable({}));
  // A list emptied on purpose stays empty; Default is not put back in its place.
  skin.SetAvailabilityList({});
  EXPECT_FALSE(skin.IsAvailable({Availability::Default}));
  EXPECT_TRUE(Configuration::Skin{}.IsAvailable({Availability::Default}));
}

TEST(ConfigurationSkin, ConstructorTakesTheTemplatesNameAndCost) {
  const Configuration::Skin skin(engine::TemplateRef{"Skins/Ninja"}, 2000);
  // The id is the part of the template's path after the slash, while the prefab keeps the full
  // path. A path without a slash is the id as a whole.
  EXPECT_EQ(skin.id, "Ninja");
  EXPECT_EQ(skin.cost, 2000);
  EXPECT_EQ(skin.prefab.path, "Skins/Ninja");
  EXPECT_EQ(skin.AvailabilityList(), std::vector<Availability>{Availability::Default});
  EXPECT_EQ(Configuration::Skin(engine::TemplateRef{"Plain"}, 1).id, "Plain");
}

TEST(ConfigurationLevel, ObstacleIdIsThePieceOfDataAtTheSamePosition) {
  Configuration::Level level;
  // Splits into four pieces: "S1", "", "MOV2" and "CAM3" at positions 0 to 3. Dropping the empty
  // piece would move "CAM3" to position 2 and give the later obstacles the wrong ids.
  level.data = "S1//MOV2/CAM3";
  level.obstacles.resize(4);
  EXPECT_EQ(level.GetObstacleId(level.obstacles[0]), "S1");
  EXPECT_EQ(level.GetObstacleId(level.obstacles[1]), "");  // empty pieces count
  EXPECT_EQ(level.GetObstacleId(level.obstacles[3]), "CAM3");

  // Not an obstacle of this level, even if equal in value.
  const Configuration::Obstacle copy = level.obstacles[0];
  EXPECT_EQ(level.GetObstacleId(copy), std::nullopt);

  // More obstacles than ids.
  level.obstacles.resize(5);
  EXPECT_EQ(level.GetObstacleId(level.obstacles[4]), std::nullopt);
  // The overload for a position. The explicit size_t selects it, and 9 lies beyond both the
  // obstacles and the ids.
  EXPECT_EQ(level.GetObstacleId(std::size_t{9}), std::nullopt);
}

Configuration::Level MakeLevel(const std::string& data) {
  Configuration::Level level;
  level.data = data;
  // One obstacle for each piece, which is one more than the number of slashes: "S12/S1" has one
  // slash and gets two obstacles. An empty text still gets one.
  level.obstacles.resize(static_cast<std::size_t>(std::count(data.begin(), data.end(), '/')) + 1);
  return level;
}

TEST(Configuration, ObstacleDistancesAreTheSharedDistancePlusTheIdsRange) {
  // A fixed seed makes the draws the same on every run of the test, so the count of different
  // values at the end cannot pass or fail by chance.
  lightfoot::Extensions::Seed(17);
  Configuration config;
  config.sharedObstacleSettings.distance = 75.f;
  // Added to the shared 75, the first entry for S12 gives 77 to 79, while the second would give
  // 175. S1 has no entry of its own and must not pick up that of S12, although it is the beginning
  // of that id.
  config.obstacleRangeSettings = {{"S12", 2.f, 4.f}, {"S12", 100.f, 100.f}, {"CAM1", 0.f, 0.f}};
  Configuration::Location location;
  location.levels = {MakeLevel("S12/S1"), MakeLevel("CAM1/S12")};
  config.locations = {location, location};
  // These ids have a range, yet the gift level is expected at exactly 75: the ranges do not apply
  // to it.
  config.giftLevel = MakeLevel("S12/S12");

  std::set<float> drawn;
  for (int run = 0; run < 20; ++run) {
    // Called again and again on the same configuration. Each run starts from the shared distance;
    // adding to the previous result would take the first obstacle past 79 by the third run at the
    // latest.
    config.SetAllObstaclesDistance();
    for (const auto& loc : config.locations) {
      const auto& first = loc.levels[0].obstacles;
      EXPECT_GE(first[0].distance, 77.f);  // the first entry of the id wins
      EXPECT_LE(first[0].distance, 79.f);
      EXPECT_EQ(first[1].distance, 75.f);                    // no entry
      EXPECT_EQ(loc.levels[1].obstacles[0].distance, 75.f);  // an entry of 0 to 0
      drawn.insert(first[0].distance);
    }
    for (const auto& gift : config.giftLevel.obstacles) EXPECT_EQ(gift.distance, 75.f);
  }
  // 20 runs over two locations give 40 draws, and the set keeps only the different ones. A
  // distance drawn once and then reused would leave far fewer.
  EXPECT_GT(drawn.size(), 10u);  // drawn anew on every run
}

TEST(Configuration, GenerateLevelsSetsTheRewardsOfEveryLevel) {
  Configuration config;
  config.locations.resize(2);
  config.locations[0].levels.resize(2);
  config.locations[1].levels.resize(1);
  // The levels have no obstacles or ids, so the rewards do not depend on them. All three levels,
  // two in the first location and one in the second, get the same two values.
  config.GenerateLevels();
  for (const auto& location : config.locations) {
    for (const auto& level : location.levels) {
      EXPECT_EQ(level.obstacleReward, 10);
      EXPECT_EQ(level.clueReward, 5);
    }
  }
}

TEST(Configuration, LoadSkinsReplacesTheSkinList) {
  Configuration config;
  // Five old entries make replacing differ from appending: the result must have 2 skins and not 7.
  config.skins.resize(5);
  config.skins[0].id = "Old";
  // The order of the templates is kept, and each id is taken from the template's path as in the
  // constructor.
  config.LoadSkins({{"Skins/Agent"}, {"Skins/Ninja"}});
  ASSERT_EQ(config.skins.size(), 2u);
  EXPECT_EQ(config.skins[0].id, "Agent");
  EXPECT_EQ(config.skins[1].id, "Ninja");
  EXPECT_EQ(config.skins[1].cost, 2000);
  EXPECT_EQ(config.skins[1].prefab.path, "Skins/Ninja");
}

TEST(Configuration, ClearPrefsDeletesAndSavesEveryStoredSetting) {
  StoredSettingsScope scope;
  // Has to exist before ClearPrefs runs, so that its message is captured.
  engine::LogCapture log;
  scope.Settings().SetString("trial_skins", "Ninja");
  scope.Settings().SetInt("sound", 1);
  // Puts the keys into the file first. Without this the file would lack them anyway, and reading
  // it again would not show that ClearPrefs saves.
  scope.Settings().Save();
  // A static call without a settings argument: it acts on the current settings, which the scope
  // has set to the test's own file.
  Configuration::ClearPrefs();
  EXPECT_FALSE(scope.Settings().HasKey("sound"));
  engine::StoredSettings reread(scope.Path());
  EXPECT_FALSE(reread.HasKey("trial_skins"));
  EXPECT_TRUE(log.Contains("All stored settings deleted!"));
}

}  // namespace
