#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/ClassEvent.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/Subscription.h"

#include "content/Configuration.h"
#include "content/TriggerType.h"
#include "core/ChallengeCode.h"
#include "core/EndlessRun.h"
#include "core/GameState.h"
#include "core/PlayMode.h"
#include "core/StarRating.h"

namespace lightfoot {

class GameManager;
class RunState;

// The ways to play beside the campaign, and what they keep: the stars of every campaign level
// (the best saved), completed levels played again for stars, the endless run with its score and
// combo, the daily challenge with its bonus and streak, challenge codes, and the record's counts
// (coins earned, time played). A component beside the game manager, which asks it for the level
// and the speed of a mode and hands it the mode's level end.
//
// A mode is started from the menus (state Start) and plays its own level in a corridor of its
// own (GameManager::PlayAt) without moving the campaign: the saved location and level stay as
// they are, and Leave puts the campaign's back. Its level carries no letters, keys or hints; at
// its end the run result screen shows what it paid instead of the level complete screen.
class GameModes final : public engine::ComponentOf<GameModes> {
 public:
  // What the last attempt of a mode came to, for the run result screen and the bot.
  struct Result {
    PlayMode mode = PlayMode::Campaign;
    bool complete = false;  // the elevator was reached (replay, daily)
    bool over = false;      // the run has ended: no continue is left or it was declined
    int coins = 0;          // paid by this attempt (with the money boosters)
    // Replay: the level (zero-based) of its location, its stars and the best it had before.
    std::string location;
    int level = 0;
    int stars = 0;
    int starsBefore = 0;
    // Endless: the run's seed and score, the best before the run, the obstacles passed.
    std::uint32_t seed = 0;
    int score = 0;
    int bestBefore = 0;
    int obstaclesPassed = 0;
    bool continued = false;
    std::optional<int> scoreToBeat;  // a challenge's score
    float seconds = 0.f;             // of play in the run (or the attempt), on the app's clock
    TriggerType deathType = TriggerType::None;
    // Daily: the day, whether its bonus was paid now (else it had been), the streak.
    int day = 0;
    bool bonusPaid = false;
    int bonus = 0;  // the day's own bonus, of `coins`
    int streak = 0;
  };

  // Points of an obstacle passed, times the combo's multiplier: 1 plus the praised swipes in a
  // row (the obstacle's own included), up to MaxMultiplier.
  static constexpr int PointsPerObstacle = 10;
  static constexpr int MaxMultiplier = 5;
  // Coins of an endless run: one for each obstacle passed.
  static constexpr int CoinsPerObstacle = 1;
  // The rewarded placement a continue is watched through.
  static constexpr const char* ContinuePlacement = "Reward_ClaimX";

  // Raised when a result is known (a level won or failed, a run over or waiting for its
  // continue), after the progress has been written.
  static inline engine::ClassEvent<const Result&> OnResult;

  // --- Set by the scene assembly
  engine::Handle<GameManager> gameManager;
  // UTC seconds now, for the daily challenge (default: the wall clock at creation moved on by
  // the engine's real time, as the ad network's clock).
  std::function<std::int64_t()> utcNow;
  // Challenge codes: the settings' key (none: codes are off), the version they carry and the
  // address a link starts with (the code goes in its fragment).
  std::optional<ChallengeKey> challengeKey;
  std::string version;
  std::string challengeLink;
  // The curve of the endless run.
  EndlessCurve curve;

  GameModes() = default;
  // A copy takes the settings, not the state of a run.
  GameModes(const GameModes& other);
  GameModes& operator=(const GameModes&) = delete;
  ~GameModes() override;

  // --- Queries
  PlayMode Mode() const { return mode_; }
  bool InMode() const { return mode_ != PlayMode::Campaign; }
  // The level a mode plays; null in the campaign.
  Configuration::Level* ModeLevel();
  // The modes open once the tutorial is done.
  bool CanPlayModes() const;
  const Result& LastResult() const { return result_; }
  int ResultsCount() const { return resultsCount_; }
  // The stars of a campaign level (0 while it is not completed) and over all levels.
  int StarsOf(const std::string& location, int level) const;
  int TotalStars() const;
  int MaxStars() const;
  // The number the start screen gives a level ("MISSION {0}"): its place among all levels.
  int MissionNumber(const std::string& location, int level) const;
  // The campaign level completed last and its stars: the level complete screen shows them.
  int LastCampaignStars() const { return lastCampaignStars_; }
  int LastCampaignStarsBefore() const { return lastCampaignStarsBefore_; }
  // The day now, for the daily challenge.
  int Today() const;

  // --- The endless run in play (zero outside it)
  int Score() const { return score_; }
  int Combo() const { return combo_; }
  int Multiplier() const;
  std::uint32_t Seed() const { return seed_; }
  std::optional<int> ScoreToBeat() const { return scoreToBeat_; }
  // How far the run has come, in units along the corridor from its start: the same obstacle
  // stands at the same distance in every run of a seed (the ghost follows it).
  float RunDistance() const;
  bool CanContinue() const;
  // The code of the last run's result; empty when codes are off.
  std::string ChallengeCodeOfResult() const;
  std::string ChallengeLinkOf(const std::string& code) const;

  // --- Starting and leaving (from the menus)
  // A completed level of the campaign again; false when it is not completed.
  bool StartReplay(const std::string& location, int level);
  // The endless run of `seed`, from its obstacle `first` on (0 for a player: the level solver
  // proves later stretches of the curve without playing up to them).
  void StartEndless(std::uint32_t seed, std::optional<int> scoreToBeat = std::nullopt,
                    int first = 0);
  // A seed for a new run, from the shared generator.
  static std::uint32_t NewSeed();
  void StartDaily();
  // The same mode once more: the level again, the endless run of the same seed, the day's level.
  void Again();
  // After a rewarded ad: the endless run goes on from the obstacle it ended at.
  void Continue();
  // Ends a run waiting for its continue, and goes back to the campaign's menus.
  void Leave();

  // --- Challenges
  // Reads a code: a good one waits on the challenge screen (PendingChallenge); a refused one
  // shows its message and changes nothing. Returns the message of a refusal (empty when taken).
  std::string OpenChallenge(const std::string& code);
  const std::optional<Challenge>& PendingChallenge() const { return pendingChallenge_; }
  void PlayChallenge();
  void DropChallenge() { pendingChallenge_.reset(); }

  // Shows the run result screen; the game manager's ShowCompleteScreen in a mode.
  void ShowResult();

  void OnCreate() override;
  void OnFrame() override;
  void OnEndOfFrame() override;
  void OnDestroy() override;

 private:
  struct CampaignPlace {
    Configuration::Location* location = nullptr;
    int level = 0;
    bool giftLevel = false;
  };

  RunState* Run() const;
  const ObstaclePool& Pool();
  void OnChangeGameState(GameState state, GameState previous);
  // Moves into `location` for a mode (keeping the campaign's place the first time).
  void Enter(PlayMode mode, Configuration::Location* location, int level);
  // Sets the level up anew (None, Start while restarting) and plays it 0.1 s later.
  void SetUpAndPlay();
  engine::Routine PlaySoon();
  void BuildEndlessWindow(int first);
  void KeepEndlessAhead();
  void TrackEndless();
  void TrackStats();
  void OnAttemptStart();
  void OnCampaignLevelWon();
  // The level of a mode was won at the elevator: pay it and keep its stars.
  void OnModeLevelWon();
  void OnLevelFailed();
  // The endless run's score and coins reach the record (at each end of a stretch of it).
  void CommitEndless(bool over);
  void Publish();
  Configuration::Location* LocationForSeed(std::uint64_t seed) const;

  PlayMode mode_ = PlayMode::Campaign;
  std::optional<CampaignPlace> campaign_;
  Configuration::Level modeLevel_;
  Configuration::Location* modeLocation_ = nullptr;
  std::unique_ptr<ObstaclePool> pool_;
  std::unique_ptr<EndlessGenerator> generator_;
  Result result_;
  int resultsCount_ = 0;

  // The attempt just won, counted from the run state since the attempt began.
  LevelAttempt WonAttempt() const;

  // The attempt in play: the counters of the run state when it began.
  int hitsAtStart_ = 0;
  int correctAtStart_ = 0;
  int praisedAtStart_ = 0;

  // The endless run.
  std::uint32_t seed_ = 0;
  int windowFirst_ = 0;  // the run's index of the window's first obstacle
  int score_ = 0;
  int combo_ = 0;
  int passedSeen_ = 0;   // the run state's obstacle count seen last
  int correctSeen_ = 0;  // its correct and praised swipes, its hits
  int praisedSeen_ = 0;
  int hitsSeen_ = 0;
  int passedInWindow_ = 0;
  int passedInRun_ = 0;
  bool praisedSincePass_ = false;
  int coinsPaidInRun_ = 0;
  float secondsInRun_ = 0.f;
  bool continued_ = false;
  bool runCounted_ = false;
  std::optional<int> scoreToBeat_;
  std::optional<Challenge> pendingChallenge_;

  // The daily challenge: the day the level belongs to.
  int day_ = 0;
  // The replay: the level's location id and index.
  std::string replayLocation_;
  int replayLevel_ = 0;

  int lastCampaignStars_ = 0;
  int lastCampaignStarsBefore_ = 0;
  int lastMoney_ = -1;
  float secondsUnsaved_ = 0.f;
  std::int64_t clockAtCreation_ = 0;
  engine::Subscription stateSubscription_;
};

}  // namespace lightfoot
