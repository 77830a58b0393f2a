#include "ui/RunResultScreen.h"

#include <fmt/format.h>

#include "core/DailyChallenge.h"
#include "core/GameManager.h"
#include "core/GameModes.h"
#include "services/Advertisement.h"
#include "ui/Icons.h"
#include "ui/LevelsScreen.h"
#include "ui/UIManager.h"
#include "ui/WidgetSwitches.h"

namespace lightfoot {

namespace {

void SetText(const engine::Handle<engine::Text>& label, const std::string& text) {
  if (engine::Text* target = label.Get()) target->text = text;
}

std::string CoinsLine(int coins) {
  return coins > 0 ? fmt::format("+{0} {1}", coins, icons::Coin) : std::string();
}

}  // namespace

GameModes* RunResultScreen::Modes() const {
  return gameManager_ ? gameManager_->modes.Get() : nullptr;
}

void RunResultScreen::Open() {
  UIScreen::Open();
  waitingForAd_ = false;
  for (const auto* button : {&continueButton, &againButton, &newRunButton, &levelsButton}) {
    SetShown(*button, false);
  }
  SetShown(stars, false);
  SetShown(codeGroup, false);
  SetText(coins, "");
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
  SetText(title, result.complete ? fmt::format("MISSION {0} DONE", mission)
                                 : fmt::format("MISSION {0} FAILED", mission));
  if (result.complete) {
    const int gained = result.stars - result.starsBefore;
    SetText(headline, gained > 0
                          ? (gained == 1 ? "A NEW STAR!" : fmt::format("{0} NEW STARS!", gained))
                          : "NO NEW STAR");
    SetText(detail, result.stars >= 3 ? "Clean and quick: the most a mission gives."
                    : result.stars == 2
                        ? "Clean! Reach the elevator with half the time left for the third."
                        : "Touch nothing on the way for the second star.");
  } else {
    SetText(headline, "");
    SetText(detail, "The stars you have stay yours.");
  }
  if (StarsRow* row = stars.Get()) {
    row->GetObject().SetActive(true);
    const int shown =
        result.complete ? std::max(result.stars, result.starsBefore) : result.starsBefore;
    row->Show(shown, result.complete ? std::min(result.starsBefore, shown) : shown);
  }
  SetText(coins, CoinsLine(result.coins));
  SetShown(againButton, true);
  SetShown(levelsButton, true);
}

void RunResultScreen::ShowEndless() {
  GameModes& modes = *Modes();
  const GameModes::Result& result = modes.LastResult();
  SetText(title, result.over ? "RUN OVER" : "CAUGHT!");
  SetText(headline, fmt::format("{0}", result.score));
  std::string line = result.score > result.bestBefore && result.score > 0
                         ? std::string("NEW BEST!")
                         : fmt::format("{0} BEST {1}", icons::Trophy, result.bestBefore);
  if (result.scoreToBeat) {
    line += result.score > *result.scoreToBeat
                ? fmt::format("\nChallenge of {0}: BEATEN!", *result.scoreToBeat)
                : fmt::format("\nChallenge of {0}: {1} short", *result.scoreToBeat,
                              *result.scoreToBeat - result.score);
  }
  SetText(detail, line);
  SetText(coins, CoinsLine(result.coins));
  SetShown(continueButton, modes.CanContinue());
  SetInteractable(continueButton, Advertisement::IsReady(GameModes::ContinuePlacement));
  SetShown(againButton, result.over);
  SetShown(newRunButton, result.over);
  const std::string challenge = result.over ? modes.ChallengeCodeOfResult() : std::string();
  SetShown(codeGroup, !challenge.empty());
  SetText(code, challenge);
  SetText(link, modes.ChallengeLinkOf(challenge));
}

void RunResultScreen::ShowDaily() {
  GameModes& modes = *Modes();
  const GameModes::Result& result = modes.LastResult();
  SetText(title, result.complete ? "DAILY DONE" : "DAILY FAILED");
  SetText(headline, daily::DayName(result.day));
  if (!result.complete) {
    SetText(detail, "Try again: the bonus waits until the day is over.");
  } else if (result.bonusPaid) {
    SetText(detail, fmt::format("{0} Streak: {1} {2}", icons::Flame, result.streak,
                                result.streak == 1 ? "day" : "days"));
  } else {
    SetText(detail, "This day's bonus was paid already.");
  }
  SetText(coins, CoinsLine(result.coins));
  SetShown(againButton, true);
}

void RunResultScreen::OnFrame() {
  GameModes* modes = Modes();
  if (!modes || !continueButton.Get() || !continueButton->GetObject().ActiveSelf()) return;
  SetInteractable(continueButton,
                  !waitingForAd_ && Advertisement::IsReady(GameModes::ContinuePlacement));
}

void RunResultScreen::ContinueForAd() {
  GameModes* modes = Modes();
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
  if (GameModes* modes = Modes()) modes->StartEndless(GameModes::NewSeed());
}

void RunResultScreen::Levels() {
  GameModes* modes = Modes();
  if (!modes) return;
  modes->Leave();
  if (UIManager* ui = UIManager::Instance()) ui->ShowScreen<LevelsScreen>();
}

void RunResultScreen::Menu() {
  if (GameModes* modes = Modes()) modes->Leave();
}

}  // namespace lightfoot
