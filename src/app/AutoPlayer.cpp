#include "app/AutoPlayer.h"

#include <algorithm>
#include <array>

#include <fmt/format.h>
#include <glm/vec2.hpp>

#include "engine/App.h"
#include "engine/Time.h"
#include "engine/headless/HeadlessBackend.h"

#include "content/SwipeVector.h"
#include "core/GameManager.h"
#include "core/Obstacle.h"
#include "core/Player.h"
#include "core/RunState.h"
#include "objects/ObstacleController.h"
#include "systems/ObstacleSystem.h"
#include "systems/Startup.h"
#include "ui/BonusCaseScreen.h"
#include "ui/LevelCompleteScreen.h"
#include "ui/LevelFailedScreen.h"
#include "ui/ReviewScreen.h"
#include "ui/SkinTrialScreen.h"
#include "ui/SkinUnlockedScreen.h"
#include "ui/SkinsScreen.h"
#include "ui/UIManager.h"

namespace lightfoot {

namespace {

// Menu answers and swipes leave this many frames for the game to react before the next one.
constexpr std::uint64_t SettleFrames = 4;
// Where the finger goes down, and how far it travels (well past the 30 px of a swipe).
constexpr glm::vec2 PressPoint{270.f, 480.f};
constexpr float SwipeLength = 160.f;

}  // namespace

const char* AutoPlayer::DeathName(Trigger::Type type) {
  switch (type) {
    case Trigger::Type::Laser:
      return "Laser";
    case Trigger::Type::Flamer:
      return "Flamer";
    case Trigger::Type::Camera:
      return "Camera";
    case Trigger::Type::Poison:
      return "Poison";
    case Trigger::Type::Wall:
      return "Wall";
    case Trigger::Type::Glass:
      return "Glass";
    case Trigger::Type::None:
      return "None";
  }
  return "None";
}

namespace {

// The active list may still name a screen that a later show closed (a screen shown twice is
// listed twice and only its first entry goes), so the screen itself must say it is open.
bool IsOpen(const UIManager& ui, std::string_view name) {
  for (const auto& handle : ui.ActiveScreens()) {
    const UIScreen* screen = handle.Get();
    if (screen && screen->ScreenName() == name && screen->IsOpen()) return true;
  }
  return false;
}

}  // namespace

std::string AutoPlayer::Describe(const Result& result) {
  const std::string outcome =
      result.complete
          ? "complete"
          : fmt::format(
                "failed {0}{1}", DeathName(result.deathType),
                result.failedMessage.empty() ? "" : fmt::format(" \"{0}\"", result.failedMessage));
  return fmt::format(
      "location {0} level {1}{2}: {3}; reward {4}; frames {5}; obstacles passed {6}; "
      "swipes correct {7}, praised {8}",
      result.location, result.level, result.giftLevel ? " (gift)" : "", outcome, result.reward,
      result.frames, result.obstaclesPassed, result.correctSwipes, result.praisedSwipes);
}

void AutoPlayer::OnFrame() {
  Startup* entry = startup.Get();
  GameManager* game = GameManager::Instance();
  if (!entry || !entry->IsStarted() || !game || !backend) return;
  TrackEconomy(*game);
  // A paused game is not played: a player waits until it runs again.
  if (engine::Time::IsHeld()) return;
  if (engine::Time::FrameCount() < busyUntilFrame_) return;
  if (IsDone() && game->State() != GameState::LevelComplete &&
      game->State() != GameState::LevelFailed) {
    engine::App::Quit();
    return;
  }
  switch (game->State()) {
    case GameState::Play:
      PlayFrame(*game);
      break;
    case GameState::LevelComplete:
    case GameState::LevelFailed:
    case GameState::Start:
    case GameState::None:
    case GameState::Pause:
      AnswerMenus(*game);
      break;
  }
}

void AutoPlayer::Finish(GameManager& game, bool complete) {
  if (!levelRunning_) return;
  levelRunning_ = false;
  Result result;
  result.location = game.Location() ? game.Location()->id : "";
  result.level = game.Level() + 1;
  result.giftLevel = game.IsGiftLevel();
  result.complete = complete;
  const RunState* run = game.runState.Get();
  result.deathType = complete || !run ? TriggerType::None : run->deathType;
  result.frames = engine::Time::FrameCount() - levelStartFrame_;
  result.seconds = engine::Time::RealTime() - levelStartTime_;
  result.correctSwipes = levelCorrect_;
  result.praisedSwipes = levelPraised_;
  if (UIManager* ui = UIManager::Instance()) {
    if (auto* screen = ui->GetScreen<LevelCompleteScreen>(); screen && complete) {
      result.reward = screen->levelReward;
    }
    if (auto* screen = ui->GetScreen<LevelFailedScreen>(); screen && !complete) {
      result.failedMessage = screen->failedMessage;
    }
  }
  if (Startup* entry = startup.Get(); entry && entry->world) {
    auto& players = entry->world->GetFilter<Player>();
    if (!players.IsEmpty()) result.obstaclesPassed = players.Get1(0).passedObstacles;
  }
  results_.push_back(result);
  if (onResult) onResult(result);
}

void AutoPlayer::AnswerMenus(GameManager& game) {
  UIManager* ui = UIManager::Instance();
  if (!ui) return;
  const std::uint64_t now = engine::Time::FrameCount();
  if (AnswerAdvertisement() || AnswerModes(game, *ui)) {
    // The test ad covers everything until its countdown has run out and it is closed; a mode's
    // screens, or its level end on the way to them, are the modes' to answer.
  } else if (game.State() == GameState::LevelFailed) {
    Finish(game, false);
    if (!IsOpen(*ui, "LevelFailedScreen")) return;  // the death sequence still plays
    Do({"leave", ""});
  } else if (game.State() == GameState::LevelComplete && IsOpen(*ui, "LevelCompleteScreen")) {
    // Before this screen opens the character walks into the elevator; after the last level of a
    // location the state stays LevelComplete while the next-location screen is open (below).
    Finish(game, true);
    LevelCompleteScreen* screen = ui->GetScreen<LevelCompleteScreen>();
    if (!screen || !AnswerLevelComplete(*screen)) return;
  } else if (IsOpen(*ui, "SkinUnlockedScreen")) {
    SkinUnlockedScreen* screen = ui->GetScreen<SkinUnlockedScreen>();
    if (!screen || !AnswerSkinUnlocked(*screen)) return;
  } else if (IsOpen(*ui, "ReviewScreen")) {
    // The rate reminder: "later", so the dialog comes back at its rhythm.
    Do({"review-later", ""});
  } else if (IsOpen(*ui, "TermsScreen")) {
    Do({"terms", ""});
  } else if (IsOpen(*ui, "ConsentScreen")) {
    Do({"consent", ""});
  } else if (IsOpen(*ui, "NextLocationScreen")) {
    Do({"next-location", ""});
  } else if (IsOpen(*ui, "BonusGameScreen")) {
    Do({"bonus-cases", ""});
  } else if (IsOpen(*ui, "BonusCaseScreen")) {
    BonusCaseScreen* screen = ui->GetScreen<BonusCaseScreen>();
    if (!screen || !AnswerBonusCases(game, *screen)) return;
  } else if (IsOpen(*ui, "SkinsScreen")) {
    SkinsScreen* screen = ui->GetScreen<SkinsScreen>();
    if (!screen || !AnswerSkins(game, *screen)) return;
  } else if (IsOpen(*ui, "CompleteStoryScreen")) {
    storyComplete_ = true;
    levels = static_cast<int>(results_.size());  // nothing more to play
    engine::App::Quit();
  } else if (IsOpen(*ui, "SkinTrialScreen")) {
    SkinTrialScreen* screen = ui->GetScreen<SkinTrialScreen>();
    if (!screen) return;
    // The trial costs an interstitial, then the level is played in the trial skin.
    if (!Press(watchesOptionalAds ? screen->claimSkinButton : screen->noThanksButton)) return;
  } else if (IsOpen(*ui, "StartScreen") || IsOpen(*ui, "InitialScreen")) {
    if (IsDone()) return;
    const bool wearsTrial = game.TrialSkin() && game.Skin() == game.TrialSkin();
    if (IsOpen(*ui, "StartScreen") && !skinsVisited_ && !wearsTrial && !results_.empty()) {
      Do({"skins", ""});
      busyUntilFrame_ = now + SettleFrames;
      return;
    }
    BeginAttempt();
    levelRunning_ = true;
    skinsVisited_ = false;
    Do({"play", ""});
  } else {
    return;
  }
  busyUntilFrame_ = now + SettleFrames;
}

void AutoPlayer::BeginAttempt() {
  levelStartFrame_ = engine::Time::FrameCount();
  levelStartTime_ = engine::Time::RealTime();
  tutorialAnswered_ = false;
  swipedObstacle_ = {};
  reactingTo_ = {};
  reactingToHint_ = false;
  levelCorrect_ = 0;
  levelPraised_ = 0;
}

bool AutoPlayer::IsDone() const {
  if (playMode != PlayMode::Campaign) return modeRuns_ >= levels;
  return static_cast<int>(results_.size()) >= levels;
}

void AutoPlayer::PlayFrame(GameManager& game) {
  if (reactionMs) {
    PlayAtReaction(game);
    return;
  }
  Startup* entry = startup.Get();
  if (!entry->updateSystems || !entry->world) return;
  ObstacleSystem* obstacles = entry->updateSystems->Find<ObstacleSystem>();
  auto& players = entry->world->GetFilter<Player>();
  if (!obstacles || players.IsEmpty()) return;
  const Player& player = players.Get1(0);
  const RunState* run = game.runState.Get();
  if (!run) return;

  // The tutorial holds the game still until its move is swiped.
  if (run->isTutorial) {
    if (!tutorialAnswered_ && run->tutorialMove != SwipeDirection::None) {
      tutorialAnswered_ = true;
      if (!obstacles->obstacles.empty()) swipedObstacle_ = obstacles->obstacles.front();
      Swipe(run->tutorialMove);
    }
    return;
  }
  tutorialAnswered_ = false;

  if (obstacles->obstacles.empty()) return;
  ObstacleController* first = obstacles->obstacles.front().Get();
  const engine::Transform* playerTransform = player.transform.Get();
  if (!first || !playerTransform || first == swipedObstacle_.Get()) return;
  const float d = first->GetTransform().Position().z - playerTransform->Position().z;
  const auto& settings = obstacles->sharedObstacleSettings;
  // Release a little inside the window: the judging reads the flags of the frame before.
  const float step = player.speedPerSecond * engine::Time::DeltaTime();
  const float releaseAt = settings.minDistance - 3.f * step;
  const bool inWindow = d <= releaseAt + 2.f * step && d > settings.criticalDistance;
  // Near the player the obstacles stop and wait for the move, as they do for a real player.
  const bool waiting = run->IsNearToPlayer && player.isInSwipeRange;
  if (!inWindow && !waiting) return;
  if (!player.isInSwipeRange && !game.Config().allowJumpOutOfRange) return;

  // The moves of the obstacle ahead (swipes are judged against it once it is near).
  const Obstacle* ahead = nullptr;
  auto& all = entry->world->GetFilter<Obstacle>();
  for (int i = 0; i < all.Count(); ++i) {
    if (all.Get1(i).transform.Get() == &first->GetTransform()) ahead = &all.Get1(i);
  }
  if (!ahead) return;
  const SwipeDirection move = MoveFor(*ahead, mode == Mode::Wrong);
  if (move == SwipeDirection::None) return;
  swipedObstacle_ = first;
  Swipe(move);
}

void AutoPlayer::QueueSwipe(engine::HeadlessBackend& backend, std::uint64_t frame,
                            SwipeDirection direction) {
  const glm::vec2 along = SwipeVector(direction) * SwipeLength;
  backend.PressAt(frame + 1, PressPoint);
  backend.MoveAt(frame + 2, PressPoint + along * 0.5f);
  backend.ReleaseAt(frame + 3, PressPoint + along);
}

void AutoPlayer::Swipe(SwipeDirection direction) {
  const std::uint64_t now = engine::Time::FrameCount();
  QueueSwipe(*backend, now, direction);
  busyUntilFrame_ = now + SettleFrames;
}

}  // namespace lightfoot
