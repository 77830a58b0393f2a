/*
 * Checks how game content is read: a folder with config.json and a templates folder becomes a
 * Configuration and a filled TemplateStore, or a ContentError that lists the problems found. The
 * ConfigurationFile tests parse text alone and compare exact messages. The ContentLoaderTest cases
 * load folders, often a copy of the fixture with one thing broken, because checks on templates
 * need both halves. Component types must be registered before loading. The last test loads the
 * installed content into a running engine and copies its templates into the scene.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ComponentRegistry.h"
#include "engine/ContentError.h"
#include "engine/Fields.h"
#include "engine/TemplateStore.h"
#include "engine/physics/Collider.h"

#include "ecs/scene/ConvertToEntity.h"

#include "content/ContentLoader.h"
#include "objects/GameComponents.h"
#include "objects/Providers.h"
#include "objects/Trigger.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace {

using engine::Json;
using lightfoot::Configuration;

// The macro must expand to a string literal, because it is joined to "/content" by literal
// concatenation.
const std::string kFixture = LF_TEST_FIXTURES "/content";

// The errors of parsing `text` as "data/config.json" (empty when it is good content).
std::vector<std::string> ConfigErrors(const std::string& text) {
  // Any other exception passes through and fails the calling test, so a parser error that is not
  // turned into a ContentError can't look like good content.
  try {
    lightfoot::ParseConfiguration(text, "data/config.json");
  } catch (const engine::ContentError& error) {
    return error.Errors();
  }
  return {};
}

// A copy of the fixture content whose config.json is changed by `edit`.
class EditedFixture {
 public:
  // A template, so that it takes both lambdas and the plain function pointers of the case tables.
  // The callable changes the parsed JSON in place.
  template <class Edit>
  explicit EditedFixture(Edit edit) {
    // The shared fixture is copied first and stays untouched, so tests can't disturb one another.
    std::filesystem::copy(kFixture, dir_.Path(), std::filesystem::copy_options::recursive);
    // The temporary input stream is closed at the end of this statement, before the same file is
    // opened for writing below.
    Json config = Json::parse(std::ifstream(dir_ / "config.json"));
    edit(config);
    // The temporary output stream is flushed and closed at the end of the statement, so the file
    // is complete when the constructor returns.
    std::ofstream(dir_ / "config.json") << config.dump(2);
  }
  std::string Folder() const { return dir_.Path().string(); }
  // Gives the full path as a string, in the form the loader's messages begin with.
  std::string operator/(const std::string& name) const { return dir_ / name; }

 private:
  testsupport::TempDir dir_;
};

class ContentLoaderTest : public ::testing::Test {
 protected:
  // Templates name their components by type, and a name the registry doesn't know is a load error,
  // so registration comes before any load.
  ContentLoaderTest() { lightfoot::RegisterGameComponents(registry_); }

  // Drops the returned configuration but fills the fixture's own store_, so a test can look
  // afterwards at what a failed load left there.
  std::vector<std::string> LoadErrors(const std::string& folder) {
    try {
      lightfoot::LoadContent(folder, store_, registry_);
    } catch (const engine::ContentError& error) {
      return error.Errors();
    }
    return {};
  }

  engine::ComponentRegistry registry_;
  engine::TemplateStore store_;
};

TEST_F(ContentLoaderTest, LoadsTheFixtureContent) {
  const Configuration config = lightfoot::LoadContent(kFixture, store_, registry_);
  ASSERT_EQ(config.locations.size(), 2u);
  EXPECT_EQ(config.locations[0].id, "tutorial");
  const auto& level = config.locations[1].levels[0];
  // The ids in "data" are parted by slashes and pair up with the obstacles by position: MOV1 is
  // the second id and belongs to obstacles[1], whose prefab is a movable laser.
  EXPECT_EQ(level.data, "S1/MOV1/S2");
  ASSERT_EQ(level.obstacles.size(), 3u);
  EXPECT_EQ(level.obstacles[1].prefab.path, "Obstacles/MovableLasers/1");
  EXPECT_TRUE(level.obstacles[0].key);
  EXPECT_EQ(level.obstacles[2].clue, "A");
  EXPECT_EQ(config.locations[1].gameSpeedMultiplier, 50);
  EXPECT_EQ(config.locations[0].levels[0].obstacles[0].tutorialMove, lightfoot::SwipeDirection::Up);
  EXPECT_EQ(config.skins[1].rarity, Configuration::Skin::Rarity::Rare);
  EXPECT_TRUE(config.skins[1].IsAvailable({Configuration::Skin::Availability::Case}));
  EXPECT_EQ(config.playerMoves.size(), 8u);
  EXPECT_EQ(config.sceneryPerLevel, 10);  // left out of the file: the default
  // An exact count, so adding a template to the fixture or removing one means changing this
  // number.
  EXPECT_EQ(store_.Count(), 24u);

  // The templates carry the providers the play systems convert.
  const engine::SceneObject* laser = store_.Get("Obstacles/MovableLasers/1");
  // Found on the template itself, not on a copy: the components are already built and filled from
  // JSON when loading ends.
  const auto* provider = laser->GetComponent<lightfoot::ObstacleProvider>();
  ASSERT_NE(provider, nullptr);
  EXPECT_EQ(provider->value.type, lightfoot::ObstacleType::Movable);
  EXPECT_EQ(provider->value.moves,
            (std::vector<lightfoot::SwipeDirection>{lightfoot::SwipeDirection::Up,
                                                    lightfoot::SwipeDirection::UpLeft,
                                                    lightfoot::SwipeDirection::UpRight}));
  EXPECT_NE(laser->GetComponent<ecs::ConvertToEntity>(), nullptr);
  // The beam is a child object, so this also covers the nesting of templates and the components
  // below the root.
  const engine::Transform* beam = laser->GetTransform().Find("MovingBeam");
  ASSERT_NE(beam, nullptr);
  EXPECT_NE(beam->GetObject().GetComponent<engine::Collider>(), nullptr);
  EXPECT_EQ(beam->GetObject().GetComponent<lightfoot::Trigger>()->type,
            lightfoot::Trigger::Type::Laser);
  const auto* lane = store_.Get("Lanes/Test")->GetComponent<lightfoot::LevelScrollProvider>();
  ASSERT_NE(lane, nullptr);
  EXPECT_EQ(lane->value.type, lightfoot::ComponentType::Lane);
}

// The game's own content is complete: every level's ids match its obstacles and each obstacle's
// template is the one its id names.
TEST_F(ContentLoaderTest, TheInstalledContentIsPlayable) {
  const Configuration config = lightfoot::LoadContent(LF_DATA_DIR, store_, registry_);
  // Counts the locations other than the tutorial that have levels; at least two are required after
  // the loop.
  int playable = 0;
  for (const auto& location : config.locations) {
    if (location.id != "tutorial" && !location.levels.empty()) ++playable;
    ASSERT_TRUE(store_.Has(location.lane.path)) << location.id;
    for (const auto& level : location.levels) {
      ASSERT_FALSE(level.obstacles.empty()) << location.id;
      for (std::size_t k = 0; k < level.obstacles.size(); ++k) {
        // The optional is checked before use: an obstacle without a matching id stops the test
        // here, before the id is dereferenced.
        const auto id = level.GetObstacleId(k);
        ASSERT_TRUE(id.has_value()) << location.id << " " << level.data;
        const std::string& path = level.obstacles[k].prefab.path;
        // The first match wins, so the order of the tests matters for an id that contains more
        // than one of these marks. "MOV1" fails the first three and gives MovableLasers; "S1"
        // matches none and falls to Lasers.
        const std::string folder = id->find("DESTR") != std::string::npos  ? "Destructible"
                                   : id->find("FL") != std::string::npos   ? "Flamers"
                                   : id->find("COMB") != std::string::npos ? "CombinedLasers"
                                   : id->find("MOV") != std::string::npos  ? "MovableLasers"
                                   : id->find("CAM") != std::string::npos  ? "Cameras"
                                                                           : "Lasers";
        // rfind from position 0 can match just at the start, so this is a prefix test. The slash
        // after the folder keeps a longer folder name from matching.
        EXPECT_EQ(path.rfind("Obstacles/" + folder + "/", 0), 0u) << *id << " -> " << path;
        EXPECT_TRUE(store_.Has(path)) << path;
      }
    }
  }
  EXPECT_GE(playable, 2);
  EXPECT_EQ(config.alphabet.size(), 26u);
  EXPECT_EQ(config.playerMoves.size(), 8u);
  EXPECT_GE(config.skins.size(), 2u);
  EXPECT_EQ(config.skins.front().cost, 0);
}

TEST(ConfigurationFile, FieldErrorsNameTheFileThePathAndTheField) {
  struct Case {
    const char* json;
    // Null where the message ends in the JSON parser's own words; then just the prefix is
    // compared.
    const char* error;
  };
  const Case cases[] = {
      {R"({"locations": [{"id": "a"}, {"id": "b", "levels": [{"time": "long"}]}]})",
       R"(data/config.json: locations[1].levels[0]: field "time": expected a number, got a string)"},
      {R"({"correctSwipeChance": 150})",
       R"(data/config.json: field "correctSwipeChance": 150 is out of range (0 to 100))"},
      {R"({"unscaledGameSpeed": 2})",
       R"(data/config.json: field "unscaledGameSpeed": 2 is out of range (-1 to 1))"},
      {R"({"skins": [{"rarity": 7}]})",
       R"(data/config.json: skins[0]: field "rarity": 7 is not a value of this enumeration (0 to 4))"},
      {R"({"locations": [{"levels": [{"obstacles": [{"tutorialMove": 9}]}]}]})",
       R"(data/config.json: locations[0].levels[0].obstacles[0]: field "tutorialMove": 9 is not a value of this enumeration (0 to 8))"},
      {R"({"sharedObstacleSettings": {"projectorMoveSpeed": 31}})",
       R"(data/config.json: sharedObstacleSettings: field "projectorMoveSpeed": 31 is out of range (0 to 30))"},
      {R"({"locationz": []})", R"(data/config.json: unknown field "locationz")"},
      {R"({"relatedDirections": [{"related": [1, "Up"]}]})",
       R"(data/config.json: relatedDirections[0]: field "related[1]": expected a number, got a string)"},
      {R"({"mainAnchor": [0, 0]})",
       R"(data/config.json: field "mainAnchor": expected an array of 3 numbers, got 2 elements)"},
      {"{\"locations\": [}", nullptr},  // syntax: checked below
  };
  for (const Case& c : cases) {
    const auto errors = ConfigErrors(c.json);
    // One error, although these texts also lack skins or locations: faults in single fields are
    // reported before the content is judged as a whole. A change that ran both checks together
    // would break this count.
    ASSERT_EQ(errors.size(), 1u) << c.json;
    if (c.error) {
      EXPECT_EQ(errors[0], c.error);
    } else {
      EXPECT_EQ(errors[0].rfind("data/config.json: not valid JSON: ", 0), 0u) << errors[0];
    }
  }
}

TEST(ConfigurationFile, ContentTheGameCannotRunIsRefused) {
  const std::string skin = R"("skins": [{"id": "a"}])";
  // Two ids and two obstacles, so this level is good by itself and the cases below can add one
  // fault at a time.
  const std::string level = R"({"data": "S1/S2", "obstacles": [{}, {}]})";
  struct Case {
    std::string json;
    std::vector<std::string> errors;
  };
  // An id count comes from the slashes: "S1/S2/S3" makes three ids, so one obstacle is two too
  // few. The last case is complete and expects no errors, which shows that the shared pieces are
  // not what the other cases are refused for.
  const Case cases[] = {
      {"{" + skin + "}",
       {R"(data/config.json: field "locations": the content needs at least one location)"}},
      {R"({"locations": [{"levels": [)" + level + "]}]}",
       {R"(data/config.json: field "skins": the content needs at least one skin)"}},
      {"{" + skin + R"(, "locations": [{"id": "city"}]})",
       {R"(data/config.json: locations[0]: field "levels": location "city" needs at least one level)"}},
      {"{" + skin + R"(, "locations": [{"levels": [)" + level +
           R"(, {"data": "S1/S2/S3", "obstacles": [{}]}]}]})",
       {R"(data/config.json: locations[0].levels[1]: field "obstacles": 1 obstacles, but "data" has 3 ids (one per obstacle))"}},
      {"{" + skin + R"(, "locations": [{"levels": [)" + level +
           R"(]}], "giftLevel": {"data": "S1", "obstacles": []}})",
       {R"(data/config.json: giftLevel: field "obstacles": 0 obstacles, but "data" has 1 ids (one per obstacle))"}},
      {"{" + skin + R"(, "locations": [{"levels": [)" + level + "]}]}", {}},
  };
  // Compares whole lists, so an extra error fails a case just as a missing one does.
  for (const Case& c : cases) EXPECT_EQ(ConfigErrors(c.json), c.errors) << c.json;
}

TEST(ConfigurationFile, HostileTextIsOneErrorNotACrash) {
  // In order: nesting deep enough to exhaust the stack of a recursive parser, two numbers beyond
  // the range of a double (about 1.8e308), and a string that is not valid UTF-8, since the byte c3
  // must be followed by one from 80 to bf and 28 is not.
  const std::string cases[] = {
      std::string(300000, '[') + std::string(300000, ']'),
      R"({"locations": [{"levels": [{"obstacles": [{"distance": 1e309}]}]}]})",
      R"({"gameSpeed": -1e999})",
      "\"\xc3\x28\"",
  };
  for (const std::string& text : cases) {
    const auto errors = ConfigErrors(text);
    // The first case is 600000 characters long, so a failure prints just its beginning.
    ASSERT_EQ(errors.size(), 1u) << text.substr(0, 60);
    EXPECT_EQ(errors[0].rfind("data/config.json: not valid JSON: ", 0), 0u) << errors[0];
  }
}

TEST(ConfigurationFile, ContentThatCouldNeverEndALevelIsRefused) {
  const std::string skin = R"("skins": [{"id": "a"}])";
  const std::string level = R"({"data": "S1", "obstacles": [{}]})";
  // Direction 1 is Right, as the message about a second move below shows. It names no duration and
  // is still accepted, so the default lies within the allowed range.
  const std::string move = R"({"direction": 1, "moveSpeed": 14, "returnSpeed": 9})";
  // Builds content that is good except for what a case puts in: `extra` adds top-level fields
  // after the locations, and `levels` replaces the one good level. An empty argument means no
  // change, so config("", "{}") gives a location whose single level is an empty object.
  auto config = [&](const std::string& extra, const std::string& levels = "") {
    return "{" + skin + R"(, "locations": [{"id": "city", "levels": [)" +
           (levels.empty() ? level : levels) + "]}]" + (extra.empty() ? "" : ", " + extra) + "}";
  };
  struct Case {
    std::string json;
    std::string error;
  };
  // Each text has one fault, and its message must give the path, the field and the allowed range.
  // The run-time case works out as two obstacles at the shared distance of 400 and speed 1: 2 *
  // 400 / 1 = 800 s, over the limit of 600. The level before it has one obstacle and takes 400 s,
  // so it is not reported.
  const Case cases[] = {
      {config("", "{}"),
       R"(data/config.json: locations[0].levels[0]: field "obstacles": a level needs at least one obstacle)"},
      {config(R"("tutorials": [{}])"),
       R"(data/config.json: tutorials[0]: field "obstacles": a level needs at least one obstacle)"},
      {config(R"("playerMoves": [{"moveSpeed": 14, "returnSpeed": 9}])"),
       R"(data/config.json: playerMoves[0]: field "direction": a move needs a direction)"},
      {config(R"("playerMoves": [{"direction": 1, "returnSpeed": 9}])"),
       R"(data/config.json: playerMoves[0]: field "moveSpeed": 0 is out of range (from 0.5 to 1000))"},
      {config(R"("playerMoves": [)" + move +
              R"(, {"direction": 2, "moveSpeed": 1, "returnSpeed": 1, "duration": 0}])"),
       R"(data/config.json: playerMoves[1]: field "duration": 0 is out of range (from 0.05 to 10))"},
      {config(R"("playerMoves": [)" + move +
              R"(, {"direction": 2, "moveSpeed": 1, "returnSpeed": 1, "duration": 1e-30}])"),
       R"(data/config.json: playerMoves[1]: field "duration": 1e-30 is out of range (from 0.05 to 10))"},
      {config(R"("playerMoves": [)" + move + "," + move + "]"),
       R"(data/config.json: playerMoves[1]: field "direction": a second move for Right)"},
      {config(R"("mainAnchor": [0, 1e30, 0])"),
       R"(data/config.json: field "mainAnchor[1]": 1e+30 is out of range (from -100 to 100))"},
      {config(R"("gameSpeed": 1e-6)"),
       R"(data/config.json: field "gameSpeed": 1e-06 is out of range (from 1 to 1000))"},
      {config(R"("gameSpeed": 1, "sharedObstacleSettings": {"distance": 400})",
              level + R"(, {"data": "S1/S1", "obstacles": [{}, {}]})"),
       R"(data/config.json: locations[0].levels[1]: field "obstacles": the level takes 800 s to run through at game speed 1 (at most 600 s))"},
      {config("", R"({"data": "S1", "obstacles": [{}], "time": 0})"),
       R"(data/config.json: locations[0].levels[0]: field "time": 0 is out of range (1 to 3600))"},
      {config("", R"({"data": "S1", "obstacles": [{}], "clueReward": 2147483647})"),
       R"(data/config.json: locations[0].levels[0]: field "clueReward": 2147483647 is out of range (0 to 100000))"},
      {config(R"("obstacleRewardByLevel": {"keys": [[0, 1], [1e9, 1e9]]})"),
       R"(data/config.json: field "obstacleRewardByLevel": key 1: the reward multiplier 1000000000 is out of range (0 to 100))"},
      {config(R"("shopAdReward": 2000000000)"),
       R"(data/config.json: field "shopAdReward": 2000000000 is out of range (0 to 1000000))"},
      {config(R"("locationKeysCount": 0)"),
       R"(data/config.json: field "locationKeysCount": 0 is out of range (1 to 100))"},
      {config(R"("locationKeysCount": -1)"),
       R"(data/config.json: field "locationKeysCount": -1 is out of range (1 to 100))"},
      {config(R"("locationKeysCount": 1000000)"),
       R"(data/config.json: field "locationKeysCount": 1000000 is out of range (1 to 100))"},
      {config(R"("gameSpeed": 0)"),
       R"(data/config.json: field "gameSpeed": 0 is out of range (from 1 to 1000))"},
      {config(R"("gameSpeed": 1e30)"),
       R"(data/config.json: field "gameSpeed": 1e+30 is out of range (from 1 to 1000))"},
      {config(R"("sceneryRange": -2)"),
       R"(data/config.json: field "sceneryRange": -2 is out of range (above 0 to 10000))"},
      {config(R"("sharedObstacleSettings": {"distance": -30})"),
       R"(data/config.json: sharedObstacleSettings: field "distance": -30 is out of range (above 0 to 10000))"},
      {config("", R"({"data": "S1", "obstacles": [{"distance": -5}]})"),
       R"(data/config.json: locations[0].levels[0].obstacles[0]: field "distance": -5 is out of range (from 0 to 10000))"},
      {config(R"("slowdownOnPoison": {"keys": [[0, 1], [100000, 1]]})"),
       R"(data/config.json: field "slowdownOnPoison": 100000 is out of range (from 0 to 600))"},
      {config(R"("speedUpOnBooster": {"keys": [[0, -1], [1, 1]]})"),
       R"(data/config.json: field "speedUpOnBooster": key 0: the speed factor -1 is out of range (0 to 1000))"},
      {config("", R"({"data": "S1", "obstacles": [{}], "obstacleReward": -10})"),
       R"(data/config.json: locations[0].levels[0]: field "obstacleReward": -10 is out of range (0 to 100000))"},
      {"{" + std::string(R"("skins": [{"id": "a", "cost": -100}])") +
           R"(, "locations": [{"id": "city", "levels": [)" + level + "]}]}",
       R"(data/config.json: skins[0]: field "cost": -100 is out of range (0 to 10000000))"},
      {config(R"("obstacleRangeSettings": [{"id": "S1", "min": 5, "max": 2}])"),
       R"(data/config.json: obstacleRangeSettings[0]: field "max": 2 is out of range (from 5 to 10000))"},
  };
  for (const Case& c : cases) {
    // The vector with one element also proves that a fault brings no follow-up errors with it.
    EXPECT_EQ(ConfigErrors(c.json), std::vector<std::string>{c.error}) << c.json;
  }
  // The counterpart to the duplicate case: the same move given once is accepted. Parsing alone
  // doesn't ask for a move in each direction; that is checked when a whole content folder is
  // loaded.
  EXPECT_EQ(ConfigErrors(config(R"("playerMoves": [)" + move + "]")), std::vector<std::string>{});
}

TEST_F(ContentLoaderTest, MissingTemplatesAreNamedByTheirField) {
  // Both paths are well-formed strings, so the file parses and the faults show up when the names
  // are looked up among the templates.
  EditedFixture content([](Json& config) {
    config["locations"][1]["lane"] = "Lanes/Nope";
    config["skins"][1]["prefab"] = "Skins/Ghost";
  });
  const auto errors = LoadErrors(content.Folder());
  const std::string file = content / "config.json";
  // The skin comes first although the lane was edited first: the order is the loader's, not that
  // of the edits. A change to the order of its checks shows up here.
  EXPECT_EQ(errors, (std::vector<std::string>{
                        file + R"(: skins[1]: field "prefab": missing template "Skins/Ghost")",
                        file + R"(: locations[1]: field "lane": missing template "Lanes/Nope")"}));
  EXPECT_EQ(store_.Count(), 0u);  // nothing half-loaded stays
}

// Content whose levels nobody can finish: templates of the wrong kind where the game needs one,
// no elevator to end a level at, no move for a swipe.
TEST_F(ContentLoaderTest, ContentNobodyCanFinishIsRefused) {
  // The edit is a plain function pointer, which a lambda converts to just when it captures
  // nothing. The cases therefore carry their values in the lambda bodies.
  struct Case {
    const char* name;
    void (*edit)(Json& config);
    std::string error;  // after "<file>: "
  };
  // The templates named here do exist in the fixture, so a lookup by path succeeds; what is
  // refused is their kind, judged by the component they must carry. The other cases take away
  // something a level needs to be played to its end.
  const Case cases[] = {
      {"no clue pickup", [](Json& c) { c["cluePrefab"] = nullptr; },
       R"(field "cluePrefab": the content needs a clue pickup template)"},
      {"a key as the clue", [](Json& c) { c["cluePrefab"] = "Pickups/Key"; },
       R"(field "cluePrefab": the template "Pickups/Key" is not a clue pickup (it has no Clue))"},
      {"a key as the elevator", [](Json& c) { c["elevatorPrefab"] = "Pickups/Key"; },
       R"(field "elevatorPrefab": the template "Pickups/Key" is not an elevator (it has no ElevatorController))"},
      {"a pickup as an obstacle",
       [](Json& c) { c["locations"][1]["levels"][0]["obstacles"][0]["prefab"] = "Pickups/Gift"; },
       R"(locations[1].levels[0].obstacles[0]: field "prefab": the template "Pickups/Gift" is not an obstacle (it has no ObstacleController))"},
      {"no elevator ride", [](Json& c) { c["endLevelWithElevator"] = false; },
       R"(field "endLevelWithElevator": levels end at the elevator; it must be true)"},
      {"no moves", [](Json& c) { c["playerMoves"] = Json::array(); },
       R"(field "playerMoves": every swipe direction needs its move; missing: Right, Left, Up, Down, UpRight, UpLeft, DownRight, DownLeft)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh copy for each case, so the edits don't add up.
    EditedFixture content(c.edit);
    // The division binds more tightly than the plus, so the full path is formed first and the
    // message is joined to it.
    EXPECT_EQ(LoadErrors(content.Folder()),
              std::vector<std::string>{content / "config.json" + ": " + c.error});
  }
}

TEST_F(ContentLoaderTest, ContentWithoutTheTrialSkinsTheGameNamesIsRefused) {
  EditedFixture content([](Json& config) {
    // The skins to keep are gathered in a new array and put in place after the loop, because
    // erasing from the array while iterating over it would invalidate the loop.
    Json kept = Json::array();
    for (const auto& skin : config["skins"]) {
      if (skin["id"] != "Brannock") kept.push_back(skin);
    }
    config["skins"] = kept;
  });
  const std::string file = content / "config.json";
  EXPECT_EQ(
      LoadErrors(content.Folder()),
      (std::vector<std::string>{
          file +
          R"(: field "skins": the game offers the skin "Brannock" as a trial skin, but no skin has that id)"}));
  // The templates themselves are good here, yet the store stays empty: a fault in the
  // configuration alone is enough to keep them out.
  EXPECT_EQ(store_.Count(), 0u);
}

TEST_F(ContentLoaderTest, ProblemsOfTemplatesAndConfigurationAreReportedTogether) {
  // One fault in each half of the content: a wrong type in config.json and, below, a template with
  // an unregistered component.
  EditedFixture content([](Json& config) { config["giftLevelRate"] = "often"; });
  // Opening the stream truncates the fixture's Key template, so the new text replaces it entirely.
  std::ofstream(content / "templates/Pickups/Key.json")
      << R"({"components": [{"type": "KeyPickup"}]})";
  const auto errors = LoadErrors(content.Folder());
  // A broken template must not end the load before the configuration is read: the author of the
  // content gets both problems in one go, templates first.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0], content / "templates/Pickups/Key.json" +
                           ": Key (components[0]): unknown component \"KeyPickup\"");
  EXPECT_EQ(errors[1],
            content / "config.json" + ": field \"giftLevelRate\": expected a number, got a string");
  EXPECT_EQ(store_.Count(), 0u);
}

TEST_F(ContentLoaderTest, AFolderWithoutContentIsRefused) {
  // The folder itself exists but holds nothing, so the two errors are about its missing parts.
  testsupport::TempDir empty;
  const auto errors = LoadErrors(empty.Path().string());
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0], empty / "templates" + ": the templates folder does not exist");
  EXPECT_EQ(errors[1], empty / "config.json" + ": does not exist");
  // Reading the configuration file by itself reports a missing file with the same exception type
  // as loading the folder.
  EXPECT_THROW(lightfoot::LoadConfiguration(empty / "config.json"), engine::ContentError);
}

TEST_F(ContentLoaderTest, TheErrorTextListsEveryProblemOnItsOwnLine) {
  // Two wrong types in two fields, to get an error with more than one entry.
  EditedFixture content([](Json& config) {
    config["shopAdReward"] = true;
    config["moreKeysCount"] = "x";
  });
  try {
    lightfoot::LoadContent(content.Folder(), store_, registry_);
    // Reached when nothing was thrown; without it the test would pass on content that loaded by
    // mistake.
    FAIL() << "broken content loaded";
  } catch (const engine::ContentError& error) {
    const std::string what = error.what();
    // Two problems make two lines with one line break between them, so there is none after the
    // last.
    EXPECT_EQ(std::count(what.begin(), what.end(), '\n'), 1);
    EXPECT_NE(what.find("field \"shopAdReward\": expected a number, got a boolean"),
              std::string::npos);
  }
}

}  // namespace

namespace {

// Adds a running engine with a scene, which the loader tests above do without: they fill a store
// of their own and need no frames.
class InstalledTemplatesTest : public testsupport::EngineFixture {};

// Every template of the game's content can be copied into a running scene and lives through a
// frame; the copies are separate from their templates.
TEST_F(InstalledTemplatesTest, EveryTemplateCanBeCopiedIntoTheScene) {
  // Just needed while loading, so it is local; the templates go into the engine's own store, from
  // which the copies are made.
  engine::ComponentRegistry registry;
  lightfoot::RegisterGameComponents(registry);
  lightfoot::LoadContent(LF_DATA_DIR, Engine().Templates(), registry);
  const auto paths = Engine().Templates().List("");
  // A lower bound, so that new templates don't break the test while an almost empty list still
  // does.
  ASSERT_GE(paths.size(), 60u);
  std::vector<engine::SceneObject*> copies;
  for (const auto& path : paths) {
    // The copies are kept in the order of `paths`, so index i below refers to a copy and its own
    // template.
    copies.push_back(Scene().Instantiate(*Engine().Templates().Get(path)));
  }
  // The copies go through these frames together, so trouble between the components of different
  // templates can show up as well.
  Step(2);
  for (std::size_t i = 0; i < paths.size(); ++i) {
    // The template is looked up again after the frames and must still be there, with its name free
    // of the suffix that the copy received.
    const engine::SceneObject* source = Engine().Templates().Get(paths[i]);
    EXPECT_EQ(copies[i]->name, source->name + "(Clone)");
    // Compares the components of the root object; children are not counted here.
    EXPECT_EQ(copies[i]->Components().size(), source->Components().size()) << paths[i];
    Scene().Destroy(copies[i]);
  }
  // The objects are counted after one more frame, once the destroy requests have been carried out.
  Step(1);
  // Zero means that nothing stayed behind: no copy, no child of one and no object that a component
  // made during the frames.
  EXPECT_EQ(Scene().ObjectCount(), 0u);
}

}  // namespace
