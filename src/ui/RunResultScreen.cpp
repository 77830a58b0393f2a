/*
 * Fills the result screen from the last result GameModes holds. Open hides the widgets that depend
 * on the mode, then one method per mode writes the captions and turns on the buttons that mode
 * offers. While an endless run can still continue, OnFrame keeps the continue button in step with
 * the ad's readiness, and the reward callback resumes the run. The other buttons pass the player's
 * choice back to GameModes.
 */
#include "ui/RunResultScreen.h"

#include <fmt/format.h>

#include "core/DailyChallenge.h"
#include "core/GameManager.h"
#include "core/GameModes.h"
#include "services/Advertisement.h"
#include "ui/Icons.h"
#include "ui/LevelsScreen.h"
#include "ui/LocalizedText.h"
#include "ui/UIManager.h"
#include "ui/WidgetSwitches.h"

namespace lightfoot {

namespace {

// For text that is already final, such as a score or a code; the Caption overload below takes
// string keys instead. Both ignore an empty handle.
void SetLine(const engine::Handle<engine::Text>& label, const std::string& text) {
  if (engine::Text* target = label.Get()) SetPlainText(*target, text);
}

void SetLine(const engine::Handle<engine::Text>& label, Caption caption) {
  if (engine::Text* target = label.Get()) SetCaption(*target, std::move(caption));
}

// Zero or less gives an empty string, so the line stays blank instead of reading "+0".
std::string CoinsLine(int coins) {
  return coins > 0 ? fmt::format("+{0} {1}", coins, icons::Coin) : std::string();
}

}  // namespace

// Null without a game manager or when its modes handle is empty. The three Show methods
// dereference the result unchecked, so they may run only after Open has tested it.
GameModes* RunResultScreen::Modes() const {
  return gameManager_ ? gameManager_->modes.Get() : nullptr;
}

void RunResultScreen::Open() {
  UIScreen::Open();
  // Close unsubscribes from the ad, so a wait cut short by closing may never reach a callback that
  // clears this flag.
  waitingForAd_ = false;
  // Everything that depends on the mode starts hidden, so a Show method only turns on what it
  // needs and nothing lingers from an earlier result. A new optional widget has to be hidden here
  // too.
  for (const auto* button : {&continueButton, &againButton, &newRunButton, &levelsButton}) {
    SetShown(*button, false);
  }
  SetShown(stars, false);
  SetShown(codeGroup, false);
  SetLine(coins, "");
  GameModes* modes = Modes();
  if (!modes) return;
  switch (modes->LastResult().mode) {
    case PlayMode::Replay:
      ShowReplay();
      break;
    case PlayMode::Endless:
      ShowEndless();
      break;
    case PlayMode::Daily:
      ShowDaily();
      break;
    case PlayMode::Campaign:
      break;
  }
  if (gameManager_) gameManager_->PlayMenuMusic(true);
}

void RunResultScreen::Close() {
  UIScreen::Close();
  rewardedAd_.Unsubscribe();
}

void RunResultScreen::ShowReplay() {
  const GameModes::Result& result = Modes()->LastResult();
  const int mission = Modes()->MissionNumber(result.location, result.level);
  SetLine(title, Caption(result.complete ? "run_result.mission_done" : "run_result.mission_failed",
                         mission));
  if (result.complete) {
    // Negative when the replay went worse than before: 2 stars after an earlier 3 gives -1, which
    // falls through to the "no new star" caption.
    const int gained = result.stars - result.starsBefore;
    SetLine(headline, gained > 1    ? Caption("run_result.new_stars", gained)
                      : gained == 1 ? Caption("run_result.new_star")
                                    : Caption("run_result.no_new_star"));
    SetLine(detail, Caption(result.stars >= 3   ? "run_result.three_stars"
                            : result.stars == 2 ? "run_result.two_stars"
                                                : "run_result.one_star"));
  } else {
    SetLine(headline, "");
    SetLine(detail, Caption("run_result.stars_kept"));
  }
  if (StarsRow* row = stars.Get()) {
    row->GetObject().SetActive(true);
    // The row never shows fewer stars than the player already had. Finishing with 3 after 1 calls
    // Show(3, 1); finishing with 2 after 3 calls Show(3, 3); failing after 2 calls Show(2, 2).
    const int shown =
        result.complete ? std::max(result.stars, result.starsBefore) : result.starsBefore;
    row->Show(shown, result.complete ? std::min(result.starsBefore, shown) : shown);
  }
  SetLine(coins, CoinsLine(result.coins));
  SetShown(againButton, true);
  SetShown(levelsButton, true);
}

void RunResultScreen::ShowEndless() {
  GameModes& modes = *Modes();
  const GameModes::Result& result = modes.LastResult();
  SetLine(title, Caption(result.over ? "run_result.run_over" : "run_result.caught"));
  SetLine(headline, fmt::format("{0}", result.score));
  // A new best has to beat the old one strictly and be above zero, so a first run that scores 0
  // gets the ordinary best line.
  std::string line = result.score > result.bestBefore && result.score > 0
                         ? Caption("run_result.new_best").Text()
                         : Caption("modes.best", result.bestBefore).After(icons::Trophy).Text();
  // Present only when the run was played against a challenge. Scoring 80 against 100 passes 100
  // and the missing 20 to the caption.
  if (result.scoreToBeat) {
    line += "\n" + (result.score > *result.scoreToBeat
                        ? Caption("run_result.challenge_beaten", *result.scoreToBeat)
                        : Caption("run_result.challenge_short", *result.scoreToBeat,
                                  *result.scoreToBeat - result.score))
                       .Text();
  }
  // Two captions on two lines: written in the language of the moment it opens.
  SetLine(detail, line);
  SetLine(coins, CoinsLine(result.coins));
  // Visibility says whether the run may still continue; being pressable also needs an ad ready.
  // OnFrame repeats the second test while the button shows.
  SetShown(continueButton, modes.CanContinue());
  SetInteractable(continueButton, Advertisement::IsReady(GameModes::ContinuePlacement));
  SetShown(againButton, result.over);
  SetShown(newRunButton, result.over);
  // Only a finished run gets a code, as a continued one can still change its score. An empty code
  // hides the whole group.
  const std::string challenge = result.over ? modes.ChallengeCodeOfResult() : std::string();
  SetShown(codeGroup, !challenge.empty());
  SetLine(code, challenge);
  SetLine(link, modes.ChallengeLinkOf(challenge));
}

void RunResultScreen::ShowDaily() {
  GameModes& modes = *Modes();
  const GameModes::Result& result = modes.LastResult();
  SetLine(title, Caption(result.complete ? "run_result.daily_done" : "run_result.daily_failed"));
  SetLine(headline, daily::DayName(result.day));
  // Three outcomes: failed, completed with the bonus paid now, and completed without a payment.
  // Only the second shows the streak, with a separate key for a streak of 1.
  if (!result.complete) {
    SetLine(detail, Caption("run_result.daily_try_again"));
  } else if (result.bonusPaid) {
    SetLine(detail, Caption(result.streak == 1 ? "run_result.streak_day" : "run_result.streak_days",
                            result.streak)
                        .After(icons::Flame));
  } else {
    SetLine(detail, Caption("run_result.daily_paid"));
  }
  SetLine(coins, CoinsLine(result.coins));
  SetShown(againButton, true);
}

// An ad can become ready, or stop being ready, while the screen is open, so this is polled each
// frame. A hidden continue button ends the work early.
void RunResultScreen::OnFrame() {
  GameModes* modes = Modes();
  if (!modes || !continueButton.Get() || !continueButton->GetObject().ActiveSelf()) return;
  SetInteractable(continueButton,
                  !waitingForAd_ && Advertisement::IsReady(GameModes::ContinuePlacement));
}

void RunResultScreen::ContinueForAd() {
  GameModes* modes = Modes();
  // The waiting flag keeps a second press from asking for another ad before the first one has
  // answered.
  if (!modes || !modes->CanContinue() || waitingForAd_) return;
  waitingForAd_ = true;
  rewardedAd_.Show(GameModes::ContinuePlacement, *this, &RunResultScreen::OnRewarded,
                   &RunResultScreen::OnRewardedFailed);
}

void RunResultScreen::OnRewarded() {
  waitingForAd_ = false;
  if (GameModes* modes = Modes()) modes->Continue();
}

void RunResultScreen::OnRewardedFailed() {
  // Not watched to the end: the offer stays for another try.
  waitingForAd_ = false;
}

void RunResultScreen::Again() {
  if (GameModes* modes = Modes()) modes->Again();
}

void RunResultScreen::NewRun() {
  // Starts from a fresh seed, whereas Again leaves the choice of what to repeat to GameModes.
  if (GameModes* modes = Modes()) modes->StartEndless(GameModes::NewSeed());
}

void RunResultScreen::Levels() {
  GameModes* modes = Modes();
  if (!modes) return;
  // The mode is left before the level list is shown over what remains.
  modes->Leave();
  if (UIManager* ui = UIManager::Instance()) ui->ShowScreen<LevelsScreen>();
}

void RunResultScreen::Menu() {
  if (GameModes* modes = Modes()) modes->Leave();
}

}  // namespace lightfoot
