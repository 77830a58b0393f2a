// The modes beside the campaign played through the real game scene of the fixture content: the
// stars of campaign levels, levels played again, the endless run with its continue, the daily
// challenge and challenge codes. The bot swipes; the tests start the modes as the screens do.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/Notices.h"

#include "app/AutoPlayer.h"
#include "core/ChallengeCode.h"
#include "core/DailyChallenge.h"
#include "core/GameModes.h"
#include "core/RunState.h"
#include "core/StarRating.h"
#include "support/PlayFixture.h"
#include "systems/ObstacleSystem.h"
#include "ui/LevelCompleteScreen.h"
#include "ui/ModePieces.h"
#include "ui/RunResultScreen.h"

namespace lightfoot {
namespace {

constexpr int Today = 20833;  // 2027-01-15
const char* const Key = "000102030405060708090a0b0c0d0e0f";

// A player past the tutorial in the third level of "test", the first two completed (the first
// with one star), with 100 coins.
constexpr const char* Played =
    R"({"version":1,"location":"test","level":2,"completeTutorial":true,"money":100,)"
    R"("locations":[{"id":"tutorial","levels":[{"completed":true}]},)"
    R"({"id":"test","levels":[{"completed":true,"stars":1},{"completed":true,"stars":2},{}]}]})";

class ModesPlayTest : public PlayFixture {
 protected:
  // The game on `progress` with its menus up, and a bot that plays what the test starts.
  void StartGame(const std::string& progress = Played, PlayMode mode = PlayMode::Replay) {
    Begin(false, progress);
    beforeScene = nullptr;
    // No boosters: what a mode pays is then exactly its own.
    config.boosters.clear();
    modes()->challengeKey = ParseChallengeKey(Key);
    modes()->version = "0.1.0";
    modes()->utcNow = [this] { return std::int64_t{day} * 86400 + 3600; };
    WaitForStartScreen();
    bot = Scene().CreateObject("Bot")->AddComponent<AutoPlayer>();
    bot->backend = &backend_;
    bot->startup = scene.startup;
    bot->playMode = mode;
    bot->startsModes = false;
    bot->levels = 1000;
    bot->watchesOptionalAds = false;
  }
  GameModes* modes() { return scene.modes.Get(); }
  GameData::Data& Progress() { return scene.gameData->Progress(); }

  // Steps until the modes publish a result; false after `frames` frames without one.
  bool WaitForResult(int frames = 20000) {
    const int seen = modes()->ResultsCount();
    for (int frame = 0; frame < frames && modes()->ResultsCount() == seen; ++frame) Step();
    return modes()->ResultsCount() > seen;
  }
  // Steps until the game is back at the start screen of the campaign.
  void WaitForMenus() {
    for (int frame = 0; frame < 3000 && (modes()->InMode() || !StartScreenOpen()); ++frame) Step();
    ASSERT_FALSE(modes()->InMode());
    ASSERT_TRUE(StartScreenOpen());
  }
  bool StartScreenOpen() {
    StartScreen* start = scene.ui->GetScreen<StartScreen>();
    return start && start->IsOpen();
  }

  AutoPlayer* bot = nullptr;
  int day = Today;
};

// The fixture's obstacles stop in front of the agent until it swipes, where the bot swipes
// outside the good moment; as in the game's own content, swipe range here ends before they would
// stop, and the bot swipes in the good moment.
void NothingWaits(Configuration& config) {
  auto& settings = config.sharedObstacleSettings;
  settings.slowMotionDistance = ObstacleSystem::NearToPlayerDistance + 8.f;
}

TEST_F(ModesPlayTest, ACampaignLevelKeepsItsStarsAndShowsThemLanding) {
  beforeScene = [this] { NothingWaits(config); };
  StartGame(R"({"version":1,"location":"test","level":0,"completeTutorial":true})",
            PlayMode::Campaign);
  bot->levels = 1;
  bot->claimShare = 0.f;
  LevelCompleteScreen* complete = scene.ui->GetScreen<LevelCompleteScreen>();
  for (int frame = 0; frame < 20000 && !complete->IsOpen(); ++frame) Step();
  ASSERT_TRUE(complete->IsOpen());
  const int stars = modes()->LastCampaignStars();
  // The bot touches nothing and swipes in the good moment: every star.
  EXPECT_EQ(stars, 3);
  EXPECT_EQ(scene.gameData->GetLevel("test", 0)->stars, 3);
  auto* shown = complete->GetObject().GetComponentInChildren<LevelStars>(true);
  ASSERT_NE(shown, nullptr);
  StarsRow* row = shown->row.Get();
  ASSERT_TRUE(row && row->GetObject().ActiveInHierarchy());
  EXPECT_EQ(row->Filled(), 3);
  EXPECT_FALSE(row->IsSettled());  // they land one after another
  Step(60);
  EXPECT_TRUE(row->IsSettled());
}

TEST_F(ModesPlayTest, AReplayPaysOnlyItsNewStarsAndLeavesTheCampaignWhereItWas) {
  beforeScene = [this] { NothingWaits(config); };
  StartGame();
  EXPECT_FALSE(modes()->StartReplay("test", 2)) << "a level not completed yet";
  EXPECT_FALSE(modes()->StartReplay("tutorial", 0)) << "the tutorial has no stars";
  EXPECT_FALSE(modes()->InMode());

  ASSERT_TRUE(modes()->StartReplay("test", 0));
  // The level without its letters, keys and hints, in its own corridor.
  for (const auto& record : scene.gameManager->GetCurrentLevel().obstacles) {
    EXPECT_TRUE(record.clue.empty() && !record.key && !record.tutorial);
  }
  ASSERT_TRUE(WaitForResult());
  const GameModes::Result first = modes()->LastResult();
  EXPECT_EQ(first.mode, PlayMode::Replay);
  ASSERT_TRUE(first.complete);
  EXPECT_EQ(first.starsBefore, 1);
  EXPECT_EQ(first.stars, 3);
  EXPECT_EQ(first.coins, ReplayCoins(1, 3));
  EXPECT_EQ(scene.gameManager->Money(), 100 + ReplayCoins(1, 3));
  EXPECT_EQ(scene.gameData->GetLevel("test", 0)->stars, 3);
  // The campaign's place is the saved one all along.
  EXPECT_EQ(Progress().location, "test");
  EXPECT_EQ(Progress().level, 2);
  WaitForMenus();
  EXPECT_EQ(scene.gameManager->Level(), 2);
  EXPECT_FALSE(scene.gameData->GetLevel("test", 2)->completed);

  // The same stars again pay nothing.
  ASSERT_TRUE(modes()->StartReplay("test", 0));
  ASSERT_TRUE(WaitForResult());
  EXPECT_EQ(modes()->LastResult().coins, 0);
  EXPECT_EQ(scene.gameManager->Money(), 100 + ReplayCoins(1, 3));
}

TEST_F(ModesPlayTest, AnEndlessRunEndsOnItsFirstHitWithOneContinueForAnAd) {
  StartGame(Played, PlayMode::Endless);
  bot->watchesOptionalAds = true;       // it takes the continue, watching the test ad to its end
  bot->mode = AutoPlayer::Mode::Wrong;  // the first obstacle gets it
  modes()->StartEndless(77);
  ASSERT_TRUE(WaitForResult());
  GameModes::Result result = modes()->LastResult();
  EXPECT_FALSE(result.over);
  EXPECT_TRUE(modes()->CanContinue());
  EXPECT_EQ(Progress().endless.runs, 1);
  // The result screen offers the continue, without a code while the run may go on.
  RunResultScreen* screen = scene.ui->GetScreen<RunResultScreen>();
  for (int frame = 0; frame < 600 && !screen->IsOpen(); ++frame) Step();
  ASSERT_TRUE(screen->IsOpen());
  EXPECT_TRUE(screen->continueButton->GetObject().ActiveSelf());
  EXPECT_FALSE(screen->codeGroup->ActiveSelf());
  bot->mode = AutoPlayer::Mode::Correct;
  for (int frame = 0; frame < 3000 && scene.gameManager->State() != GameState::Play; ++frame) {
    Step();
  }
  ASSERT_EQ(scene.gameManager->State(), GameState::Play);
  EXPECT_EQ(scene.runState->mode, PlayMode::Endless);
  EXPECT_FALSE(scene.runState->obstaclesWait);
  // Obstacles pass and score; then a wrong move ends the run for good.
  for (int frame = 0; frame < 20000 && modes()->Score() < 60; ++frame) Step();
  ASSERT_GE(modes()->Score(), 60);
  bot->mode = AutoPlayer::Mode::Wrong;
  ASSERT_TRUE(WaitForResult());
  result = modes()->LastResult();
  EXPECT_TRUE(result.over);
  EXPECT_TRUE(result.continued);
  EXPECT_FALSE(modes()->CanContinue());
  EXPECT_EQ(result.seed, 77u);
  EXPECT_GE(result.score, 60);
  EXPECT_EQ(Progress().endless.best, result.score);
  EXPECT_EQ(Progress().endless.bestSeed, 77u);
  EXPECT_EQ(Progress().endless.runs, 1);
  // Coins for the obstacles passed, paid once.
  EXPECT_EQ(scene.gameManager->Money(), 100 + result.obstaclesPassed);
  EXPECT_EQ(result.coins, result.obstaclesPassed);
  // The code of the run names it and its score.
  const DecodedChallenge code =
      DecodeChallenge(modes()->ChallengeCodeOfResult(), "0.1.0", *ParseChallengeKey(Key));
  EXPECT_EQ(code.refusal, ChallengeRefusal::None);
  EXPECT_EQ(code.challenge.seed, 77u);
  EXPECT_EQ(code.challenge.score, result.score);
}

TEST_F(ModesPlayTest, TheComboMultipliesTheScoreOfPraisedSwipesInARow) {
  StartGame(Played, PlayMode::Endless);
  modes()->StartEndless(5);
  const RunState& run = *scene.runState;
  int praisedBefore = run.praisedSwipes;
  int passedBefore = run.obstaclesPassed;
  int expected = 0;
  int row = 0;
  bool praisedSincePass = false;
  // Worked out beside the game from what the obstacle system judged, obstacle by obstacle.
  for (int frame = 0; frame < 20000 && run.obstaclesPassed - passedBefore < 6; ++frame) {
    const int passed = run.obstaclesPassed;
    const int praised = run.praisedSwipes;
    const int correct = run.correctSwipes;
    Step();
    if (run.praisedSwipes > praised) {
      ++row;
      praisedSincePass = true;
    } else if (run.correctSwipes > correct) {
      row = 0;
    }
    for (int i = passed; i < run.obstaclesPassed; ++i) {
      if (!praisedSincePass) row = 0;
      expected += GameModes::PointsPerObstacle * (1 + std::min(row, GameModes::MaxMultiplier - 1));
      praisedSincePass = false;
    }
    EXPECT_EQ(modes()->Score(), expected) << "frame " << frame;
  }
  ASSERT_EQ(run.obstaclesPassed - passedBefore, 6);
  EXPECT_GT(run.praisedSwipes, praisedBefore) << "the bot swipes at the best moment";
  EXPECT_GT(expected, 6 * GameModes::PointsPerObstacle);
}

TEST_F(ModesPlayTest, TheDailyPaysEachDayOnceWhateverTheClockSays) {
  StartGame(Played, PlayMode::Daily);
  const auto complete = [&] {
    modes()->StartDaily();
    EXPECT_TRUE(WaitForResult());
    EXPECT_TRUE(modes()->LastResult().complete);
    const GameModes::Result result = modes()->LastResult();
    WaitForMenus();
    return result;
  };
  GameModes::Result result = complete();
  EXPECT_TRUE(result.bonusPaid);
  EXPECT_EQ(result.day, Today);
  EXPECT_EQ(result.coins, daily::CoinsFor(1));
  EXPECT_FALSE(complete().bonusPaid) << "the same day again";
  day = Today + 1;
  EXPECT_EQ(complete().coins, daily::CoinsFor(2));
  // The clock set backwards: nothing is paid and the streak stands.
  day = Today - 3;
  result = complete();
  EXPECT_FALSE(result.bonusPaid);
  EXPECT_EQ(Progress().daily.streak, 2);
  EXPECT_EQ(Progress().daily.bestStreak, 2);
  // The date changes during a run: it pays the day it began on, and the new day once more.
  day = Today + 2;
  modes()->StartDaily();
  Step(30);
  day = Today + 3;
  ASSERT_TRUE(WaitForResult());
  EXPECT_EQ(modes()->LastResult().day, Today + 2);
  EXPECT_TRUE(modes()->LastResult().bonusPaid);
  WaitForMenus();
  EXPECT_EQ(complete().streak, 4);
  EXPECT_EQ(Progress().daily.lastDay, Today + 3);
  EXPECT_EQ(scene.gameManager->Money(), 100 + daily::CoinsFor(1) + daily::CoinsFor(2) +
                                            daily::CoinsFor(3) + daily::CoinsFor(4));
}

TEST_F(ModesPlayTest, ARefusedChallengeCodeSaysWhyAndChangesNothing) {
  StartGame();
  // The start's own writes (the record as the game completes it) come first.
  Step(120);
  scene.gameData->Flush();
  const std::string saved = ReadFile(dataDir_.Path() / GameData::FileName);
  const ChallengeKey key = *ParseChallengeKey(Key);
  // The score raised by hand: "0.1.0-C-FM-<check>" with "ZZ" for the score.
  std::string forged = EncodeChallenge({"0.1.0", 12, 500}, key);
  const auto score = forged.find('-', forged.find('-') + 1) + 1;
  forged.replace(score, forged.find('-', score) - score, "ZZ");
  const std::string codes[] = {forged, EncodeChallenge({"0.2.0", 12, 500}, key), "nonsense"};
  for (const std::string& code : codes) {
    SCOPED_TRACE(code);
    const std::string refusal = modes()->OpenChallenge(code);
    EXPECT_FALSE(refusal.empty());
    EXPECT_FALSE(modes()->PendingChallenge());
    const auto notices = engine::Notices::Posted();
    EXPECT_NE(std::find(notices.begin(), notices.end(), refusal), notices.end());
  }
  Step(120);
  scene.gameData->Flush();
  EXPECT_FALSE(modes()->InMode());
  EXPECT_TRUE(StartScreenOpen());
  EXPECT_EQ(ReadFile(dataDir_.Path() / GameData::FileName), saved);
}

TEST_F(ModesPlayTest, AChallengeIsPlayedAgainstItsScore) {
  StartGame(Played, PlayMode::Endless);
  const ChallengeKey key = *ParseChallengeKey(Key);
  EXPECT_EQ(modes()->OpenChallenge(EncodeChallenge({"0.1.0", 31, 40}, key)), "");
  // The challenge screen comes up over the menus; its play button starts the friend's run.
  for (int frame = 0; frame < 60 && !modes()->InMode(); ++frame) Step();  // the bot plays it
  ASSERT_TRUE(modes()->InMode());
  EXPECT_EQ(modes()->Seed(), 31u);
  EXPECT_EQ(modes()->ScoreToBeat(), 40);
  bot->mode = AutoPlayer::Mode::Wrong;
  ASSERT_TRUE(WaitForResult());
  EXPECT_EQ(modes()->LastResult().scoreToBeat, 40);
  RunResultScreen* screen = scene.ui->GetScreen<RunResultScreen>();
  for (int frame = 0; frame < 600 && !screen->IsOpen(); ++frame) Step();
  ASSERT_TRUE(screen->IsOpen());
  EXPECT_NE(screen->detail->text.find("Challenge of 40"), std::string::npos)
      << screen->detail->text;
}

}  // namespace
}  // namespace lightfoot
