// The bot at a person's pace: levels of the fixture content played with a reaction time and an
// error rate through the real game scene.
#include <cstdint>
#include <fstream>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ComponentRegistry.h"
#include "engine/StoredSettings.h"
#include "engine/Subscription.h"
#include "engine/Time.h"

#include "app/AutoPlayer.h"
#include "app/GameScene.h"
#include "content/ContentLoader.h"
#include "core/GameManager.h"
#include "core/Player.h"
#include "objects/GameComponents.h"
#include "save/GameData.h"
#include "services/Advertisement.h"
#include "services/ServicesHarness.h"
#include "systems/Startup.h"
#include "util/Extensions.h"

namespace lightfoot {
namespace {

class ReactionPlayTest : public testsupport::ServicesFixture {
 protected:
  ReactionPlayTest() {
    Advertisement::Shutdown();
    RegisterGameComponents(registry);
    config =
        LoadContent(std::string(LF_TEST_FIXTURES) + "/content", Engine().Templates(), registry);
  }
  ~ReactionPlayTest() override { Advertisement::Shutdown(); }

  // Plays `levels` levels of the "test" location from its first, at `reactionMs`, one frame
  // at a time (calling `eachFrame` after every one), with the shared generator seeded by `seed`.
  void Play(int reactionMs, float errorRate = 0.f, int levels = 1,
            const std::function<void()>& eachFrame = {}) {
    std::ofstream(dataDir_.Path() / GameData::FileName)
        << R"({"version":1,"location":"test","level":0,"completeTutorial":true})";
    engine::CurrentSettings().SetInt("prefsVersion", 1);
    engine::CurrentSettings().SetInt("terms", 1);
    engine::CurrentSettings().SetInt("consent", 1);
    FirebaseManager::Configure(ServiceSettings{}, dataDir_.Path().string(), "test", false);
    Extensions::Seed(seed);
    scene = BuildGameScene(Engine(), config, "");
    bot = Scene().CreateObject("Bot")->AddComponent<AutoPlayer>();
    bot->backend = &backend_;
    bot->startup = scene.startup;
    bot->levels = levels;
    bot->reactionMs = reactionMs;
    bot->errorRate = errorRate;
    for (int frame = 0; frame < 30000 && !bot->IsDone(); ++frame) {
      Step();
      if (eachFrame) eachFrame();
    }
    ASSERT_TRUE(bot->IsDone()) << "the bot played " << bot->Results().size() << " levels";
  }

  Player* ThePlayer() {
    if (!scene.startup->world) return nullptr;
    auto& players = scene.startup->world->GetFilter<Player>();
    return players.IsEmpty() ? nullptr : &players.Get1(0);
  }

  // The level is drawn from the shared generator (the clue's anchor, the boosters and where they
  // sit, the swipe helper's one correction in 101 at a chance of 0), and so is the outcome: a
  // poison the bot runs into slows the run, so a swipe the reaction time after the range opens
  // comes earlier in the approach and can miss a clue at a side anchor. Unseeded, the clock would
  // pick the level.
  std::uint32_t seed = 7;
  engine::ComponentRegistry registry;
  Configuration config;
  GameScene scene;
  AutoPlayer* bot = nullptr;
};

// The fixture's obstacles stop in front of the player and wait, so each swipe comes exactly when
// the bot's reaction says: the pointer is released three frames after the bot decides.
TEST_F(ReactionPlayTest, EachSwipeComesTheReactionTimeAfterItsObstacleComesIntoRange) {
  for (const int reactionMs : {0, 400, 1500}) {
    SCOPED_TRACE(reactionMs);
    std::vector<std::uint64_t> inRange, swiped;
    bool wasInRange = false;
    engine::Subscription swipes;
    swipes.Subscribe(GameManager::OnSwipe,
                     [&](SwipeDirection) { swiped.push_back(engine::Time::FrameCount()); });
    Play(reactionMs, 0.f, 1, [&] {
      const Player* player = ThePlayer();
      const bool now = player && player->isInSwipeRange;
      if (now && !wasInRange) inRange.push_back(engine::Time::FrameCount());
      wasInRange = now;
    });
    const AutoPlayer::Result& result = bot->Results().at(0);
    EXPECT_TRUE(result.complete) << AutoPlayer::Describe(result);
    ASSERT_EQ(swiped.size(), 3u);  // S1/MOV1/S2
    ASSERT_EQ(inRange.size(), 3u);
    const auto frames = static_cast<std::uint64_t>(reactionMs * 60 / 1000);
    for (std::size_t i = 0; i < swiped.size(); ++i) {
      EXPECT_GE(swiped[i], inRange[i] + frames + 2) << "obstacle " << i;
      EXPECT_LE(swiped[i], inRange[i] + frames + 5) << "obstacle " << i;
    }
    Advertisement::Shutdown();
    MakeEngine();
    config =
        LoadContent(std::string(LF_TEST_FIXTURES) + "/content", Engine().Templates(), registry);
  }
}

// Where the obstacles keep coming (slow motion ends before they are near, so nothing waits), a
// swipe too late meets the hazard.
TEST_F(ReactionPlayTest, ALateSwipeFailsWhereTheObstaclesDoNotWait) {
  config.sharedObstacleSettings.slowMotionDistance = 20.f;
  struct Case {
    int reactionMs;
    bool complete;
  };
  for (const Case c : {Case{550, true}, Case{2000, false}}) {
    SCOPED_TRACE(c.reactionMs);
    Play(c.reactionMs);
    const AutoPlayer::Result& result = bot->Results().at(0);
    EXPECT_EQ(result.complete, c.complete) << AutoPlayer::Describe(result);
    if (!c.complete) {
      EXPECT_NE(result.deathType, Trigger::Type::None);
    }
    Advertisement::Shutdown();
    MakeEngine();
    const float distance = config.sharedObstacleSettings.slowMotionDistance;
    config =
        LoadContent(std::string(LF_TEST_FIXTURES) + "/content", Engine().Templates(), registry);
    config.sharedObstacleSettings.slowMotionDistance = distance;
  }
}

TEST_F(ReactionPlayTest, AnErrorRateOfOneSwipesAWrongMoveAtTheFirstObstacle) {
  Play(300, 1.f);
  const AutoPlayer::Result& result = bot->Results().at(0);
  EXPECT_FALSE(result.complete);
  EXPECT_NE(result.deathType, Trigger::Type::None);
  EXPECT_EQ(result.obstaclesPassed, 0);
}

// The wrong moves are drawn from the shared generator: the same seed makes the same mistakes.
TEST_F(ReactionPlayTest, TheSameSeedMakesTheSameMistakes) {
  std::vector<std::string> runs[2];
  seed = 3;
  for (auto& run : runs) {
    Play(300, 0.4f, 4);
    for (const auto& result : bot->Results()) run.push_back(AutoPlayer::Describe(result));
    Advertisement::Shutdown();
    MakeEngine();
    config =
        LoadContent(std::string(LF_TEST_FIXTURES) + "/content", Engine().Templates(), registry);
  }
  EXPECT_EQ(runs[0], runs[1]);
  bool failed = false;
  for (const auto& line : runs[0]) failed = failed || line.find("failed") != std::string::npos;
  EXPECT_TRUE(failed) << "no wrong move in four levels at 0.4";
}

}  // namespace
}  // namespace lightfoot
