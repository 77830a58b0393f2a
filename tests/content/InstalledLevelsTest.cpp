// Every level of the installed content (a sample under the sanitizers), played from its start by
// the bot through the real game scene: with the moves its obstacles declare it is complete, and
// (outside the tutorial) with wrong moves it fails, so no level can be passed by swiping anything.

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ComponentRegistry.h"
#include "engine/StoredSettings.h"

#include "app/AutoPlayer.h"
#include "app/GameScene.h"
#include "content/ContentLoader.h"
#include "core/GameManager.h"
#include "objects/GameComponents.h"
#include "save/GameData.h"
#include "services/Advertisement.h"
#include "services/ServicesHarness.h"
#include "systems/Startup.h"
#include "util/Extensions.h"

namespace lightfoot {
namespace {

struct LevelCase {
  std::string location;
  int level = 0;
  AutoPlayer::Mode mode = AutoPlayer::Mode::Correct;
};

// Test output shows the case, not the bytes of the struct.
void PrintTo(const LevelCase& c, std::ostream* os) {
  *os << c.location << " level " << c.level + 1
      << (c.mode == AutoPlayer::Mode::Correct ? " correct" : " wrong");
}

// Under the sanitizers a level takes seconds: those builds play the first and the last level of
// each location (what they look for, memory and threading faults, does not depend on the level);
// the optimised build plays every level.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool EveryLevel = false;
#else
constexpr bool EveryLevel = true;
#endif

// One case per level and mode, read from the installed configuration when the tests are listed.
std::vector<LevelCase> InstalledLevels() {
  std::vector<LevelCase> cases;
  const Configuration config = LoadConfiguration(std::string(LF_DATA_DIR) + "/config.json");
  for (const auto& location : config.locations) {
    const int last = static_cast<int>(location.levels.size()) - 1;
    for (int level = 0; level <= last; ++level) {
      if (!EveryLevel && level != 0 && level != last) continue;
      cases.push_back({location.id, level, AutoPlayer::Mode::Correct});
      if (location.id != Configuration::Location::TutorialId) {
        cases.push_back({location.id, level, AutoPlayer::Mode::Wrong});
      }
    }
  }
  return cases;
}

// The installed content loaded into the real game scene, and one level played by the bot.
class InstalledLevelRun : public testsupport::ServicesFixture {
 protected:
  InstalledLevelRun() {
    // The obstacles' spacing, the anchors of keys, clues and boosters and the swipe helper draw
    // from the shared generator, which is seeded from the clock unless a seed is given: unseeded,
    // a case played a different level on every run and failed now and then.
    Extensions::Seed(1);
    Advertisement::Shutdown();
    RegisterGameComponents(registry_);
    config_ = LoadContent(LF_DATA_DIR, Engine().Templates(), registry_);
  }
  ~InstalledLevelRun() override { Advertisement::Shutdown(); }

  // Plays one level from the saved progress at `location`/`level` (first run answered).
  AutoPlayer::Result PlayOne(const LevelCase& c) {
    std::ofstream(dataDir_.Path() / GameData::FileName)
        << R"({"version":1,"location":")" << c.location << R"(","level":)" << c.level
        << R"(,"completeTutorial":true})";
    engine::CurrentSettings().SetInt("prefsVersion", 1);
    engine::CurrentSettings().SetInt("terms", 1);
    engine::CurrentSettings().SetInt("consent", 1);
    FirebaseManager::Configure(ServiceSettings{}, dataDir_.Path().string(), "test", false);
    scene_ = BuildGameScene(Engine(), config_, "");
    AutoPlayer* bot = Scene().CreateObject("Bot")->AddComponent<AutoPlayer>();
    bot->backend = &backend_;
    bot->startup = scene_.startup;
    bot->levels = 1;
    bot->mode = c.mode;
    for (int frame = 0; frame < 20000 && !bot->IsDone(); frame += 60) Step(60);
    EXPECT_TRUE(bot->IsDone()) << "the level did not end";
    return bot->Results().empty() ? AutoPlayer::Result{} : bot->Results().front();
  }

  engine::ComponentRegistry registry_;
  Configuration config_;
  GameScene scene_;
};

class InstalledLevelsTest : public InstalledLevelRun,
                            public testing::WithParamInterface<LevelCase> {};

TEST_P(InstalledLevelsTest, CorrectWinsWrongFails) {
  const LevelCase& c = GetParam();
  const AutoPlayer::Result result = PlayOne(c);
  EXPECT_EQ(result.location, c.location);
  EXPECT_EQ(result.level, c.level + 1);
  EXPECT_FALSE(result.giftLevel);
  if (c.mode == AutoPlayer::Mode::Correct) {
    EXPECT_TRUE(result.complete) << AutoPlayer::Describe(result);
    std::size_t obstacles = 0;
    for (const auto& location : config_.locations) {
      if (location.id == c.location) obstacles = location.levels.at(c.level).obstacles.size();
    }
    EXPECT_EQ(result.obstaclesPassed, static_cast<int>(obstacles));
  } else {
    EXPECT_FALSE(result.complete) << AutoPlayer::Describe(result);
    EXPECT_NE(result.deathType, Trigger::Type::None) << AutoPlayer::Describe(result);
  }
}

INSTANTIATE_TEST_SUITE_P(Installed, InstalledLevelsTest, testing::ValuesIn(InstalledLevels()),
                         [](const testing::TestParamInfo<LevelCase>& param) {
                           return param.param.location + "_" +
                                  std::to_string(param.param.level + 1) +
                                  (param.param.mode == AutoPlayer::Mode::Correct ? "_correct"
                                                                                 : "_wrong");
                         });

// The installed level with the most breakable panes, whose breaking slows the corridor. Whether a
// correct move clears an obstacle can depend on where the previous move left the body and on how
// far the obstacle is when the bot swipes, which the random spacing and the level's boosters move
// from seed to seed: the correct moves must win on every one.
LevelCase MostPanes() {
  const Configuration config = LoadConfiguration(std::string(LF_DATA_DIR) + "/config.json");
  LevelCase most;
  int mostPanes = -1;
  for (const auto& location : config.locations) {
    for (int level = 0; level < static_cast<int>(location.levels.size()); ++level) {
      int panes = 0;
      for (const auto& record : location.levels[level].obstacles) {
        panes += record.prefab.path.starts_with("Obstacles/Destructible/") ? 1 : 0;
      }
      if (panes > mostPanes) {
        mostPanes = panes;
        most = {location.id, level, AutoPlayer::Mode::Correct};
      }
    }
  }
  return most;
}

class InstalledPanesTest : public InstalledLevelRun,
                           public testing::WithParamInterface<std::uint32_t> {};

TEST_P(InstalledPanesTest, CorrectMovesWinWhateverTheSpacing) {
  Extensions::Seed(GetParam());
  const LevelCase level = MostPanes();
  const AutoPlayer::Result result = PlayOne(level);
  EXPECT_TRUE(result.complete) << AutoPlayer::Describe(result);
}

INSTANTIATE_TEST_SUITE_P(Seeds, InstalledPanesTest, testing::Range(1u, 17u),
                         [](const testing::TestParamInfo<std::uint32_t>& param) {
                           return "seed_" + std::to_string(param.param);
                         });

}  // namespace
}  // namespace lightfoot
