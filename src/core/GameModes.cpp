/*
 * Runs the ways to play beside the campaign: replaying a won level, the endless run, the daily
 * level and challenges opened from a code. A start fills modeLevel_, Enter notes the campaign
 * place to return to, and SetUpAndPlay takes the game through None and Start before play begins.
 * During play, OnFrame counts time and money while OnEndOfFrame scores the endless run from the
 * change in the RunState counters. Changes of game state then settle the attempt, fill result_ and
 * publish it. Leave closes an open endless run and restores the campaign place.
 */
#include "core/GameModes.h"

#include <algorithm>
#include <chrono>
#include <limits>

#include "engine/Log.h"
#include "engine/Notices.h"
#include "engine/Time.h"

#include "core/DailyChallenge.h"
#include "core/GameManager.h"
#include "core/RunState.h"
#include "core/StarRating.h"
#include "save/GameData.h"
#include "services/AnalyticEvents.h"
#include "util/Extensions.h"
#include "util/Saturating.h"

namespace lightfoot {

namespace {

constexpr const char* PlaySoonRoutineName = "PlaySoon";
// Records of the endless run kept made ahead of the obstacle the player faces.
constexpr int EndlessAhead = 5;
// The endless run has no level time to speak of.
constexpr int EndlessLevelTime = 1000000;
// Time played reaches the record at least this often during play, in seconds.
constexpr float SecondsPerSave = 10.f;

using Screen = ScreenNavigator::Screen;

}  // namespace

// ---- Life cycle

GameModes::GameModes(const GameModes& other)
    : ComponentOf<GameModes>(other),
      gameManager(other.gameManager),
      utcNow(other.utcNow),
      challengeKey(other.challengeKey),
      version(other.version),
      challengeLink(other.challengeLink),
      curve(other.curve) {}

GameModes::~GameModes() = default;

void GameModes::OnCreate() {
  clockAtCreation_ = std::chrono::duration_cast<std::chrono::seconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
}

void GameModes::OnDestroy() { stateSubscription_.Unsubscribe(); }

RunState* GameModes::Run() const {
  GameManager* game = gameManager.Get();
  return game ? game->runState.Get() : nullptr;
}

// Built on first use and kept for later runs. StartEndless and StartDaily both return early
// without a game manager, so their pool comes from the content.
const ObstaclePool& GameModes::Pool() {
  if (!pool_) {
    pool_ = std::make_unique<ObstaclePool>(
        gameManager ? ObstaclePool::FromContent(gameManager->Config()) : ObstaclePool{});
  }
  return *pool_;
}

void GameModes::OnFrame() {
  GameManager* game = gameManager.Get();
  if (!game || !game->IsInitialized) return;
  // Subscribed once the start sequence has run, so this comes after the run-systems, the
  // screens and the game manager: the level is set up and judged when it looks.
  if (!stateSubscription_.IsSubscribed()) {
    stateSubscription_.Subscribe(
        GameManager::OnChangeGameState,
        [this](GameState state, GameState previous) { OnChangeGameState(state, previous); });
  }
  TrackStats();
  // An opened challenge waits here until the start screen is showing, so a code that arrives
  // during play does not interrupt it. It stays pending while the challenge screen is shown, for
  // PlayChallenge to take.
  if (pendingChallenge_ && game->State() == GameState::Start) {
    ScreenNavigator* screens = game->ui.Get();
    if (screens && screens->IsActive(Screen::Start)) {
      if (CanPlayModes()) {
        screens->ShowScreen(Screen::Challenge);
      } else {
        engine::Notices::Post(engine::Notice{
            "Finish the training first, then play the challenge.", "challenge.training_first", {}});
        // Dropped along with the notice; if it stayed pending, the notice would be posted again on
        // each frame of the start screen.
        pendingChallenge_.reset();
      }
    }
  }
}

void GameModes::OnEndOfFrame() {
  // After the frame's run-systems: the score counts what they judged in this frame.
  GameManager* game = gameManager.Get();
  if (game && mode_ == PlayMode::Endless && game->State() == GameState::Play) TrackEndless();
}

// ---- Queries

Configuration::Level* GameModes::ModeLevel() {
  return mode_ == PlayMode::Campaign ? nullptr : &modeLevel_;
}

bool GameModes::CanPlayModes() const {
  const GameManager* game = gameManager.Get();
  const GameData* data = game ? game->Data() : nullptr;
  return data && data->HasProgress() && data->Progress().completeTutorial;
}

// Gives 0 for an unknown location, a level out of range or a level not completed. Stored stars are
// clamped, so the result stays within 0 to 3 whatever the record holds.
int GameModes::StarsOf(const std::string& location, int level) const {
  const GameManager* game = gameManager.Get();
  const GameData* data = game ? game->Data() : nullptr;
  if (!data || !data->HasProgress()) return 0;
  for (const auto& record : data->Progress().locations) {
    if (!record.id || *record.id != location) continue;
    if (level < 0 || level >= static_cast<int>(record.levels.size())) return 0;
    const auto& entry = record.levels[static_cast<size_t>(level)];
    return entry.completed ? std::clamp(entry.stars, 0, 3) : 0;
  }
  return 0;
}

int GameModes::TotalStars() const {
  const GameManager* game = gameManager.Get();
  const GameData* data = game ? game->Data() : nullptr;
  if (!data || !data->HasProgress()) return 0;
  int total = 0;
  for (const auto& record : data->Progress().locations) {
    // The tutorial is left out here and in MaxStars alike, so the two numbers can be shown against
    // each other. Two other locations of 10 and 12 levels give a maximum of 66.
    if (record.id && *record.id == Configuration::Location::TutorialId) continue;
    for (const auto& entry : record.levels) {
      if (entry.completed) total = SaturatingAdd(total, std::clamp(entry.stars, 0, 3));
    }
  }
  return total;
}

int GameModes::MaxStars() const {
  const GameManager* game = gameManager.Get();
  if (!game) return 0;
  int count = 0;
  for (const auto& location : game->Config().locations) {
    if (location.id == Configuration::Location::TutorialId) continue;
    count += static_cast<int>(location.levels.size());
  }
  return 3 * count;
}

// Adds the levels of all locations listed before this one, the tutorial included. With 10 levels
// in the first location, level 3 of the second gives 13. An unknown location gives the count of
// all levels.
int GameModes::MissionNumber(const std::string& location, int level) const {
  const GameManager* game = gameManager.Get();
  if (!game) return 0;
  int number = 0;
  for (const auto& each : game->Config().locations) {
    if (each.id == location) return number + level;
    number += static_cast<int>(each.levels.size());
  }
  return number;
}

int GameModes::Today() const {
  // Without a supplied clock, the system time read once at creation is moved on by the engine's
  // real time, so changing the device clock during the session does not change the day. Fractions
  // are cut: 1000 plus 60.7 gives 1060.
  const std::int64_t now =
      utcNow ? utcNow() : clockAtCreation_ + static_cast<std::int64_t>(engine::Time::RealTime());
  return daily::DayOf(now);
}

// The row is capped before 1 is added, so a saturated combo_ cannot overflow. If MaxMultiplier
// were 5, a combo of 0 would give 1, a combo of 4 would give 5, and longer rows would stay at 5.
int GameModes::Multiplier() const { return 1 + std::min(combo_, MaxMultiplier - 1); }

float GameModes::RunDistance() const {
  if (mode_ != PlayMode::Endless || !generator_) return 0.f;
  const RunState* run = Run();
  // The journey covers only the stretch since the last set-up, so the distance up to the first
  // obstacle of the window is added for a run that was continued.
  return generator_->DistanceBefore(windowFirst_) + (run ? run->journey : 0.f);
}

// A run can be continued once, and only while its result is still open; CommitEndless closes the
// result when a continued run fails again.
bool GameModes::CanContinue() const {
  return mode_ == PlayMode::Endless && !continued_ && !result_.over &&
         result_.mode == PlayMode::Endless;
}

std::string GameModes::ChallengeCodeOfResult() const {
  if (!challengeKey || result_.mode != PlayMode::Endless) return {};
  return EncodeChallenge({version, result_.seed, result_.score}, *challengeKey);
}

std::string GameModes::ChallengeLinkOf(const std::string& code) const {
  if (code.empty() || challengeLink.empty()) return {};
  return challengeLink + "#challenge=" + code;
}

// ---- Starting and leaving

Configuration::Location* GameModes::LocationForSeed(std::uint64_t seed) const {
  GameManager* game = gameManager.Get();
  if (!game) return nullptr;
  std::vector<Configuration::Location*> corridors;
  for (auto& location : game->Config().locations) {
    if (location.id != Configuration::Location::TutorialId) corridors.push_back(&location);
  }
  if (corridors.empty()) return game->Location();
  // The same seed gives the same location as long as the list is unchanged, which lets a challenge
  // be played where it was set. Seed 7 with three corridors picks index 1.
  return corridors[static_cast<size_t>(seed % corridors.size())];
}

void GameModes::Enter(PlayMode mode, Configuration::Location* location, int level) {
  GameManager& game = *gameManager;
  // Stored only on the first entry, so restarting or going from one mode to another keeps the
  // original campaign place. It has to come before the gift flag is cleared and PlayAt moves the
  // game.
  if (!campaign_) campaign_ = CampaignPlace{game.Location(), game.Level(), game.IsGiftLevel()};
  mode_ = mode;
  if (RunState* run = Run()) {
    run->mode = mode;
    // The endless run is about timing: its obstacles never stop to wait for the swipe.
    run->obstaclesWait = mode != PlayMode::Endless;
    run->speedFactor = 1.f;
    run->goodWindowLead = mode == PlayMode::Endless ? curve.goodWindowLead : 1.f;
  }
  if (game.IsGiftLevel()) game.SetIsGiftLevel(false);
  game.PlayAt(location, level);
}

void GameModes::SetUpAndPlay() {
  GameManager& game = *gameManager;
  game.RestoreSkin();
  if (RunState* run = Run()) {
    // The present counters become the starting point, so TrackEndless counts only what happens
    // after this set-up.
    correctSeen_ = run->correctSwipes;
    praisedSeen_ = run->praisedSwipes;
    hitsSeen_ = run->hitsTaken;
    passedSeen_ = run->obstaclesPassed;
  }
  // As a restart: the level is set up again without the menus, and played a moment later (the
  // run-systems clear the run in a frame of Start).
  game.IsRestarting = true;
  game.SetState(GameState::None);
  game.SetState(GameState::Start);
  game.IsRestarting = false;
  // A restart within the short wait replaces the earlier routine, so Play is not called twice.
  StopRoutine(PlaySoonRoutineName);
  StartRoutine(PlaySoon(), PlaySoonRoutineName);
}

engine::Routine GameModes::PlaySoon() {
  co_await engine::WaitForSeconds{0.1f};
  // The mode is looked at after the wait, as the player may have gone back to the campaign by
  // then.
  if (GameManager* game = gameManager.Get(); game && mode_ != PlayMode::Campaign) game->Play();
}

// Only a completed level with at least one star can be replayed, and not one of the tutorial. The
// method returns false before it has changed anything if the level does not qualify.
bool GameModes::StartReplay(const std::string& locationId, int level) {
  GameManager* game = gameManager.Get();
  if (!game || StarsOf(locationId, level) <= 0 ||
      locationId == Configuration::Location::TutorialId) {
    return false;
  }
  Configuration::Location* location = nullptr;
  for (auto& each : game->Config().locations) {
    if (each.id == locationId) location = &each;
  }
  if (!location || level < 0 || level >= static_cast<int>(location->levels.size())) return false;
  // Again passes these same fields in by reference, so on a restart this assigns the string to
  // itself, which leaves it unchanged.
  replayLocation_ = locationId;
  replayLevel_ = level;
  // The level as the campaign has it, without what its first completion paid (letters, keys)
  // or taught (hints); spaced as the campaign spaces it.
  modeLevel_ = location->levels[static_cast<size_t>(level)];
  const Configuration& config = game->Config();
  // modeLevel_ is a copy, so clearing the records here leaves the campaign's level as it was.
  for (std::size_t i = 0; i < modeLevel_.obstacles.size(); ++i) {
    Configuration::Obstacle& record = modeLevel_.obstacles[i];
    record.clue.clear();
    record.key = false;
    record.tutorial = false;
    record.tutorialMove = SwipeDirection::None;
    record.distance = config.sharedObstacleSettings.distance;
    if (const auto id = modeLevel_.GetObstacleId(i)) {
      for (const auto& range : config.obstacleRangeSettings) {
        // The distance is drawn anew on each replay. A shared distance of 10 and a range of 2 to 4
        // give a value between 12 and 14; an obstacle without a matching range keeps 10.
        if (range.id == *id) record.distance += Extensions::Range(range.min, range.max);
      }
    }
  }
  Enter(PlayMode::Replay, location, level);
  AnalyticEvents::ReportEvent("level_replay", {{"location", locationId}, {"level", level + 1}});
  SetUpAndPlay();
  return true;
}

std::uint32_t GameModes::NewSeed() { return static_cast<std::uint32_t>(Extensions::Generator()()); }

// Starts a run from the given seed at obstacle index first, with a negative index taken as 0. A
// score to beat is present when the run comes from a challenge.
void GameModes::StartEndless(std::uint32_t seed, std::optional<int> scoreToBeat, int first) {
  if (!gameManager) return;
  seed_ = seed;
  scoreToBeat_ = scoreToBeat;
  generator_ = std::make_unique<EndlessGenerator>(Pool(), curve, seed);
  score_ = 0;
  combo_ = 0;
  passedInRun_ = 0;
  coinsPaidInRun_ = 0;
  secondsInRun_ = 0.f;
  continued_ = false;
  runCounted_ = false;
  // Must be cleared, because CommitEndless adds coins to this result and would otherwise carry
  // over those of the run before.
  result_ = Result{};
  result_.mode = PlayMode::Endless;
  Enter(PlayMode::Endless, LocationForSeed(seed), 0);
  BuildEndlessWindow(std::max(first, 0));
  // The mask drops the top bit so that the value fits a signed int: seed 0x80000001 is reported as
  // 1. The run itself uses the full seed.
  AnalyticEvents::ReportEvent("endless_start", {{"seed", static_cast<int>(seed & 0x7fffffff)}});
  SetUpAndPlay();
}

void GameModes::StartDaily() {
  if (!gameManager) return;
  // The day is fixed at the start, so a level begun before midnight and won after it still counts
  // for the day it was composed for.
  day_ = Today();
  modeLevel_ = ComposeDailyLevel(Pool(), day_);
  Enter(PlayMode::Daily, LocationForSeed(static_cast<std::uint64_t>(day_)), 0);
  AnalyticEvents::ReportEvent("daily_start", {{"day", daily::DayName(day_)}});
  SetUpAndPlay();
}

void GameModes::Again() {
  switch (mode_) {
    case PlayMode::Replay:
      StartReplay(replayLocation_, replayLevel_);
      break;
    case PlayMode::Endless:
      // A failed run that could still be continued is open; it is closed before the same seed
      // starts over and clears its score.
      if (!result_.over) CommitEndless(true);
      StartEndless(seed_, scoreToBeat_);
      break;
    case PlayMode::Daily:
      StartDaily();
      break;
    case PlayMode::Campaign:
      break;
  }
}

void GameModes::Continue() {
  if (!CanContinue() || !generator_) return;
  continued_ = true;
  combo_ = 0;
  AnalyticEvents::ReportEvent("endless_continue", {{"score", score_}});
  // The run goes on from the obstacle that ended it, which is set up again in front.
  BuildEndlessWindow(windowFirst_ + passedInWindow_);
  SetUpAndPlay();
}

void GameModes::Leave() {
  GameManager* game = gameManager.Get();
  StopRoutine(PlaySoonRoutineName);
  // Closes a run that was given up or not continued, so that its score and coins reach the record
  // before the run is dropped.
  if (mode_ == PlayMode::Endless && result_.mode == PlayMode::Endless && !result_.over) {
    CommitEndless(true);
  }
  // From here ModeLevel gives null again, which has to hold before the campaign level is set up
  // below.
  mode_ = PlayMode::Campaign;
  modeLevel_ = Configuration::Level{};
  generator_.reset();
  if (RunState* run = Run()) {
    run->mode = PlayMode::Campaign;
    run->obstaclesWait = true;
    run->speedFactor = 1.f;
    run->goodWindowLead = 1.f;
  }
  if (!game) return;
  game->RestoreSkin();
  if (campaign_) {
    game->PlayAt(campaign_->location, campaign_->level);
    if (campaign_->giftLevel) game->SetIsGiftLevel(true);
    // Emptied so that the next Enter notes the campaign place afresh.
    campaign_.reset();
  }
  game->SetState(GameState::None);
  game->SetState(GameState::Start);
}

// ---- The endless run

void GameModes::BuildEndlessWindow(int first) {
  // Begins a new level whose first record is obstacle first of the run. Positions within the level
  // count from windowFirst_, while the generator is asked with the index in the whole run.
  windowFirst_ = first;
  passedInWindow_ = 0;
  praisedSincePass_ = false;
  modeLevel_ = Configuration::Level{};
  modeLevel_.time = EndlessLevelTime;
  KeepEndlessAhead();
}

void GameModes::KeepEndlessAhead() {
  if (!generator_) return;
  // Passed records stay in the list, so positions already in use do not shift. With 3 passed and 7
  // records present, one more is added to reach 8.
  while (static_cast<int>(modeLevel_.obstacles.size()) < passedInWindow_ + EndlessAhead) {
    const int index = windowFirst_ + static_cast<int>(modeLevel_.obstacles.size());
    const Configuration::Obstacle& record = generator_->Record(index);
    if (record.prefab.path.empty()) return;  // an empty pool: nothing to run
    modeLevel_.obstacles.push_back(record);
    // Keeps the ids in step with the obstacles, joined as in "a/b/c", with no slash in front of
    // the first.
    if (!modeLevel_.data.empty()) modeLevel_.data += "/";
    modeLevel_.data += generator_->Id(index);
  }
}

// Turns the running counters into what is new since the last call, then stores them, so a second
// call with unchanged counters adds nothing.
void GameModes::TrackEndless() {
  RunState* run = Run();
  if (!run) return;
  const int correct = run->correctSwipes - correctSeen_;
  const int praised = run->praisedSwipes - praisedSeen_;
  const int hits = run->hitsTaken - hitsSeen_;
  const int passed = run->obstaclesPassed - passedSeen_;
  correctSeen_ = run->correctSwipes;
  praisedSeen_ = run->praisedSwipes;
  hitsSeen_ = run->hitsTaken;
  passedSeen_ = run->obstaclesPassed;
  // Praised swipes in a row; a swipe outside the good window or a hit breaks the row.
  if (praised > 0) {
    combo_ = SaturatingAdd(combo_, praised);
    praisedSincePass_ = true;
  } else if (correct > 0 || hits > 0) {
    combo_ = 0;
  }
  for (int i = 0; i < passed; ++i) {
    // An obstacle passed without a praised swipe of its own breaks the row too.
    if (!praisedSincePass_) combo_ = 0;
    // Each obstacle uses up the praise seen since the one before. If two are passed in one frame
    // after a praised swipe with a combo of 3, the first scores four times the points, and the
    // second breaks the row and scores them once.
    score_ = SaturatingAdd(score_, PointsPerObstacle * Multiplier());
    praisedSincePass_ = false;
    ++passedInWindow_;
    passedInRun_ = SaturatingAdd(passedInRun_, 1);
  }
  KeepEndlessAhead();
  // Speed follows the index in the whole run, so a continued run resumes at the pace it had
  // reached.
  if (generator_) run->speedFactor = generator_->Curve().Speed(windowFirst_ + passedInWindow_);
}

// Records and pays the run as it stands. It is called with false after a failure, which leaves a
// first failure open for Continue, and with true when the run is given up.
void GameModes::CommitEndless(bool over) {
  GameManager& game = *gameManager;
  GameData* data = game.Data();
  result_.mode = PlayMode::Endless;
  result_.seed = seed_;
  result_.score = score_;
  result_.obstaclesPassed = passedInRun_;
  result_.continued = continued_;
  result_.scoreToBeat = scoreToBeat_;
  result_.seconds = secondsInRun_;
  if (const RunState* run = Run()) result_.deathType = run->deathType;
  result_.over = over || continued_;
  if (data && data->HasProgress()) {
    GameData::Endless& record = data->Progress().endless;
    // A continued run is committed more than once but counted once, and bestBefore keeps the best
    // score from before its first stretch.
    if (!runCounted_) {
      result_.bestBefore = record.best;
      record.runs = SaturatingAdd(record.runs, 1);
      runCounted_ = true;
    }
    if (score_ > record.best) {
      record.best = score_;
      record.bestSeed = seed_;
    }
  }
  // Coins for the obstacles passed since the last stretch paid, with the money boosters.
  const int coins = SaturatingAdd(
      SaturatingMultiply(passedInRun_, CoinsPerObstacle) - coinsPaidInRun_, game.ExtraMoney);
  game.ExtraMoney = 0;
  // Remembers what is already paid. At 2 coins an obstacle, 10 passed pay 20; failing again at 15
  // pays 30 less 20, so 10 more. Leaving straight after a failure adds nothing for the same
  // obstacles.
  coinsPaidInRun_ = SaturatingMultiply(passedInRun_, CoinsPerObstacle);
  result_.coins = SaturatingAdd(result_.coins, std::max(coins, 0));
  if (coins > 0) game.SetMoney(SaturatingAdd(game.Money(), coins));
  if (result_.over) {
    AnalyticEvents::ReportEvent(
        "endless_end", {{"score", score_}, {"obstacles", passedInRun_}, {"continued", continued_}});
  }
  if (data) data->SaveInBackground();
}

// ---- Level ends

void GameModes::OnChangeGameState(GameState state, GameState previous) {
  GameManager& game = *gameManager;
  if (previous == GameState::Play && state != GameState::Pause) {
    // Time played reaches the record at the end of each attempt.
    TrackStats();
    if (GameData* data = game.Data(); data && data->HasProgress() && secondsUnsaved_ >= 1.f) {
      // Only whole seconds are moved to the record: 7.6 adds 7 and leaves 0.6 for later.
      const int whole = static_cast<int>(secondsUnsaved_);
      data->Progress().secondsPlayed = SaturatingAdd(data->Progress().secondsPlayed, whole);
      secondsUnsaved_ -= static_cast<float>(whole);
    }
  }
  // Resuming from a pause is the same attempt, so the counters noted at its start must stay.
  if (state == GameState::Play && previous != GameState::Pause) OnAttemptStart();
  if (state == GameState::LevelComplete && previous == GameState::Play) {
    if (mode_ == PlayMode::Campaign) {
      OnCampaignLevelWon();
    } else {
      OnModeLevelWon();
    }
  }
  if (state == GameState::LevelFailed && previous == GameState::Play) OnLevelFailed();
}

void GameModes::OnAttemptStart() {
  if (const RunState* run = Run()) {
    hitsAtStart_ = run->hitsTaken;
    correctAtStart_ = run->correctSwipes;
    praisedAtStart_ = run->praisedSwipes;
  }
  // The endless run keeps its time, since a continued stretch belongs to the same run.
  if (mode_ == PlayMode::Replay || mode_ == PlayMode::Daily) secondsInRun_ = 0.f;
  if (mode_ == PlayMode::Endless && generator_) {
    if (RunState* run = Run()) run->speedFactor = generator_->Curve().Speed(windowFirst_);
  }
}

// Takes the difference from the counters noted in OnAttemptStart, so hits and swipes of earlier
// attempts do not affect the stars.
LevelAttempt GameModes::WonAttempt() const {
  LevelAttempt attempt;
  attempt.completed = true;
  if (const RunState* run = Run()) {
    attempt.hitsTaken = run->hitsTaken - hitsAtStart_;
    attempt.correctSwipes = run->correctSwipes - correctAtStart_;
    attempt.praisedSwipes = run->praisedSwipes - praisedAtStart_;
  }
  return attempt;
}

void GameModes::OnCampaignLevelWon() {
  GameManager& game = *gameManager;
  GameData* data = game.Data();
  const Configuration::Location* location = game.Location();
  if (!data || !location || game.IsGiftLevel() ||
      location->id == Configuration::Location::TutorialId) {
    return;
  }
  GameData::Location::Level* record = data->GetLevel(location->id, game.Level());
  if (!record) return;
  lastCampaignStars_ = StarsFor(WonAttempt());
  // Read before the next line raises the stored stars. The record keeps the best result: 3 stars
  // from before and 1 now stay 3.
  lastCampaignStarsBefore_ = record->completed ? record->stars : 0;
  record->stars = std::max(record->stars, lastCampaignStars_);
  AnalyticEvents::ReportEvent(
      "level_stars",
      {{"location", location->id}, {"level", game.Level() + 1}, {"stars", lastCampaignStars_}});
}

void GameModes::OnModeLevelWon() {
  GameManager& game = *gameManager;
  GameData* data = game.Data();
  if (!data || !data->HasProgress()) return;
  Result result;
  result.mode = mode_;
  result.complete = true;
  result.over = true;
  // Taken and cleared together, so the booster money is paid for one win only.
  int coins = game.ExtraMoney;
  game.ExtraMoney = 0;
  if (mode_ == PlayMode::Replay) {
    GameData::Location::Level* record = data->GetLevel(replayLocation_, replayLevel_);
    result.location = replayLocation_;
    result.level = replayLevel_;
    result.stars = StarsFor(WonAttempt());
    // The old stars must be read before the record is raised below, as ReplayCoins works from the
    // stars before and after.
    result.starsBefore = record ? record->stars : 0;
    coins = SaturatingAdd(coins, ReplayCoins(result.starsBefore, result.stars));
    if (record) record->stars = std::max(record->stars, result.stars);
    AnalyticEvents::ReportEvent(
        "level_stars",
        {{"location", replayLocation_}, {"level", replayLevel_ + 1}, {"stars", result.stars}});
  } else if (mode_ == PlayMode::Daily) {
    const daily::Outcome outcome = daily::Complete(data->Progress().daily, day_);
    result.day = day_;
    result.bonusPaid = outcome.paid;
    result.bonus = outcome.coins;
    result.streak = outcome.streak;
    coins = SaturatingAdd(coins, outcome.coins);
    AnalyticEvents::ReportEvent(
        "daily_complete",
        {{"day", daily::DayName(day_)}, {"streak", outcome.streak}, {"paid", outcome.paid}});
  }
  result.coins = coins;
  result.seconds = secondsInRun_;
  if (coins > 0) game.SetMoney(SaturatingAdd(game.Money(), coins));
  data->SaveInBackground();
  // Money and record are settled before the result is published, so listeners to OnResult find
  // them up to date.
  result_ = result;
  Publish();
}

void GameModes::OnLevelFailed() {
  if (mode_ == PlayMode::Campaign) return;
  if (mode_ == PlayMode::Endless) {
    // The game has already left Play, so OnEndOfFrame would skip this frame; its last passes and
    // hits are counted here before the run is committed.
    TrackEndless();
    CommitEndless(false);
    Publish();
    return;
  }
  Result result;
  result.mode = mode_;
  result.over = true;
  result.location = replayLocation_;
  result.level = replayLevel_;
  result.day = day_;
  if (mode_ == PlayMode::Replay) result.starsBefore = StarsOf(replayLocation_, replayLevel_);
  result.seconds = secondsInRun_;
  if (const RunState* run = Run()) result.deathType = run->deathType;
  if (GameData* data = gameManager->Data(); data && data->HasProgress()) {
    result.streak = daily::CurrentStreak(data->Progress().daily, Today());
  }
  gameManager->ExtraMoney = 0;  // the boosters of a failed attempt are not paid
  result_ = result;
  Publish();
}

void GameModes::Publish() {
  // Raised before the call, so a listener already sees the new count.
  resultsCount_ = SaturatingAdd(resultsCount_, 1);
  OnResult.Invoke(result_);
}

void GameModes::ShowResult() {
  GameManager* game = gameManager.Get();
  if (ScreenNavigator* screens = game ? game->ui.Get() : nullptr) {
    screens->ShowScreen(Screen::RunResult);
  }
}

// ---- The record's counts

void GameModes::TrackStats() {
  GameManager& game = *gameManager;
  GameData* data = game.Data();
  if (!data || !data->HasProgress()) return;
  GameData::Data& record = data->Progress();
  // Every rise of the money is coins earned; spending lowers it and counts nothing.
  const int money = game.Money();
  // A negative lastMoney_ means no amount has been seen yet, so the loaded balance is not taken as
  // earned. Going from 100 to 130 counts 30, dropping to 90 counts nothing, and rising to 95
  // counts 5.
  if (lastMoney_ >= 0 && money > lastMoney_) {
    record.coinsEarned = SaturatingAdd(record.coinsEarned, money - lastMoney_);
  }
  lastMoney_ = money;
  if (game.State() == GameState::Play) {
    if (mode_ != PlayMode::Campaign) secondsInRun_ += engine::Time::UnscaledDeltaTime();
    // Unscaled time is used so that slowed or quickened play still counts in real seconds.
    secondsUnsaved_ += engine::Time::UnscaledDeltaTime();
    if (secondsUnsaved_ >= SecondsPerSave) {
      const int whole = static_cast<int>(secondsUnsaved_);
      record.secondsPlayed = SaturatingAdd(record.secondsPlayed, whole);
      secondsUnsaved_ -= static_cast<float>(whole);
    }
  }
}

// ---- Challenges

std::string GameModes::OpenChallenge(const std::string& code) {
  // An accepted code is only kept as pending, replacing any earlier one, and OnFrame brings up its
  // screen; the return is then empty. A refused code leaves a pending challenge alone and returns
  // the text of the notice.
  const DecodedChallenge decoded = DecodeChallenge(code, version, challengeKey);
  if (decoded.refusal == ChallengeRefusal::None) {
    pendingChallenge_ = decoded.challenge;
    AnalyticEvents::ReportEvent("challenge_open", {{"accepted", true}});
    engine::Log::Info("Challenge: run {0}, score {1} to beat", decoded.challenge.seed,
                      decoded.challenge.score);
    return {};
  }
  const engine::Notice refusal = RefusalNotice(decoded, version);
  AnalyticEvents::ReportEvent("challenge_open", {{"accepted", false}});
  engine::Log::Warning("Challenge code refused: {0}", refusal.text);
  engine::Notices::Post(refusal);
  return refusal.text;
}

void GameModes::PlayChallenge() {
  if (!pendingChallenge_) return;
  // Copied out first, because the reset on the next line destroys the stored challenge.
  const Challenge challenge = *pendingChallenge_;
  pendingChallenge_.reset();
  StartEndless(challenge.seed, challenge.score);
}

}  // namespace lightfoot
