// The bot in the modes beside the campaign: it starts the endless run or the day's challenge
// from the start screen, plays it as it plays levels, takes the endless run's one continue when
// it watches advertisements, and ends each run or attempt with one closing line. A challenge
// waiting on its screen is played too.
#include <fmt/format.h>

#include "engine/App.h"
#include "engine/Time.h"

#include "app/AutoPlayer.h"
#include "core/DailyChallenge.h"
#include "core/GameManager.h"
#include "core/GameModes.h"
#include "save/GameData.h"
#include "services/Advertisement.h"
#include "ui/RunResultScreen.h"
#include "ui/UIManager.h"

namespace lightfoot {

namespace {

// Frames the bot waits for the continue's advertisement to load before it lets the run end.
constexpr std::uint64_t ContinueWaitFrames = 600;

bool ScreenIsOpen(const UIManager& ui, std::string_view name) {
  for (const auto& handle : ui.ActiveScreens()) {
    const UIScreen* screen = handle.Get();
    if (screen && screen->ScreenName() == name && screen->IsOpen()) return true;
  }
  return false;
}

std::string EndlessLine(const GameModes& modes, const GameData* data) {
  const GameModes::Result& result = modes.LastResult();
  const std::string code = modes.ChallengeCodeOfResult();
  std::string challenge;
  if (result.scoreToBeat) {
    challenge = fmt::format("; challenge of {0} {1}", *result.scoreToBeat,
                            result.score > *result.scoreToBeat ? "beaten" : "not beaten");
  }
  return fmt::format(
      "endless run seed {0}: score {1}; obstacles passed {2}; {3:.1f} min of play; ended by {4}; "
      "continued {5}; best {6}{7}; coins {8}{9}",
      result.seed, result.score, result.obstaclesPassed, result.seconds / 60.f,
      AutoPlayer::DeathName(result.deathType), result.continued ? "yes" : "no",
      data && data->HasProgress() ? data->Progress().endless.best : 0, challenge, result.coins,
      code.empty() ? std::string() : "; code " + code);
}

std::string DailyLine(const GameModes& modes, const GameData* data) {
  const GameModes::Result& result = modes.LastResult();
  const std::string outcome =
      result.complete ? "complete"
                      : fmt::format("failed {0}", AutoPlayer::DeathName(result.deathType));
  const std::string bonus = !result.complete   ? "no bonus"
                            : result.bonusPaid ? fmt::format("bonus {0} paid", result.bonus)
                                               : "bonus already paid";
  const int best = data && data->HasProgress() ? data->Progress().daily.bestStreak : 0;
  return fmt::format("daily {0}: {1}; {2}; streak {3} (best {4}); coins {5}; {6:.1f} s of play",
                     daily::DayName(result.day), outcome, bonus, result.streak, best, result.coins,
                     result.seconds);
}

}  // namespace

bool AutoPlayer::AnswerModes(GameManager& game, UIManager& ui) {
  GameModes* modes = game.modes.Get();
  if (!modes) return false;
  const std::uint64_t now = engine::Time::FrameCount();
  if (ScreenIsOpen(ui, "ChallengeScreen")) {
    playMode = PlayMode::Endless;
    BeginAttempt();
    Do({"challenge-play", ""});
    return true;
  }
  if (ScreenIsOpen(ui, "RunResultScreen")) {
    if (modes->ResultsCount() == modeResultsSeen_) return true;
    const GameModes::Result& result = modes->LastResult();
    auto* screen = ui.GetScreen<RunResultScreen>();
    if (result.mode == PlayMode::Endless && modes->CanContinue() && watchesOptionalAds && screen) {
      if (waitingSince_ == 0) waitingSince_ = now;
      if (Press(screen->continueButton)) {
        waitingSince_ = 0;
        modeResultsSeen_ = modes->ResultsCount();
        BeginAttempt();
        return true;
      }
      if (now - waitingSince_ < ContinueWaitFrames) return true;
    }
    waitingSince_ = 0;
    modeResultsSeen_ = modes->ResultsCount();
    // A run waiting for its continue ends here: its line tells the whole run.
    if (result.mode == PlayMode::Endless && !result.over) modes->Leave();
    const GameData* data = game.Data();
    const std::string line = modes->LastResult().mode == PlayMode::Daily
                                 ? DailyLine(*modes, data)
                                 : EndlessLine(*modes, data);
    if (onModeLine) onModeLine(line);
    ++modeRuns_;
    if (IsDone()) {
      engine::App::Quit();
      return true;
    }
    if (modes->InMode()) Do({"mode-leave", ""});
    return true;
  }
  // On the way into a mode's level, and between its end and the result screen (the death
  // sequence, the elevator): nothing to answer.
  if (modes->InMode()) return true;
  if (playMode == PlayMode::Campaign || IsDone()) return false;
  if (!ScreenIsOpen(ui, "StartScreen") || game.State() != GameState::Start) return false;
  if (!startsModes) return true;
  BeginAttempt();
  if (playMode == PlayMode::Endless) {
    Do({"endless", std::to_string(runSeed + static_cast<std::uint32_t>(modeRuns_))});
  } else {
    Do({"daily", ""});
  }
  return true;
}

}  // namespace lightfoot
