// The bot at a person's pace: it sees an obstacle come into swipe range (or the hint show), and
// swipes its move a fixed reaction time later, whether the obstacle waits for it or not. A swipe
// the game refuses (a move still playing, the hint not open yet) is made again a few frames
// later, as a player swipes again when nothing happened. The share of wrong moves is drawn from
// the shared generator when the obstacle comes into range, so a seed replays the same mistakes.
#include <algorithm>
#include <map>

#include <fmt/format.h>

#include "engine/Time.h"

#include "app/AutoPlayer.h"
#include "core/GameManager.h"
#include "core/Obstacle.h"
#include "core/Player.h"
#include "core/RunState.h"
#include "objects/ObstacleController.h"
#include "systems/ObstacleSystem.h"
#include "systems/Startup.h"
#include "util/Extensions.h"

namespace lightfoot {

namespace {

bool Contains(const std::vector<SwipeDirection>& moves, SwipeDirection move) {
  return std::find(moves.begin(), moves.end(), move) != moves.end();
}

}  // namespace

SwipeDirection AutoPlayer::MoveFor(const Obstacle& obstacle, bool wrong) const {
  const std::vector<SwipeDirection>& moves = obstacle.moves;
  if (wrong) {
    for (int candidate = 1; candidate <= 8; ++candidate) {
      const auto move = static_cast<SwipeDirection>(candidate);
      if (!Contains(moves, move)) return move;
    }
    return SwipeDirection::None;
  }
  // A letter or a key sits at the anchor of the move that takes it, where the player sees it.
  if (obstacle.importantMove != SwipeDirection::None && Contains(moves, obstacle.importantMove)) {
    return obstacle.importantMove;
  }
  return moves.empty() ? SwipeDirection::None : moves.front();
}

void AutoPlayer::PlayAtReaction(GameManager& game) {
  Startup* entry = startup.Get();
  if (!entry->updateSystems || !entry->world) return;
  ObstacleSystem* obstacles = entry->updateSystems->Find<ObstacleSystem>();
  auto& players = entry->world->GetFilter<Player>();
  if (!obstacles || players.IsEmpty()) return;
  const Player& player = players.Get1(0);
  const engine::Transform* playerTransform = player.transform.Get();
  if (!playerTransform) return;
  const RunState* run = game.runState.Get();
  if (!run) return;
  const double now = engine::Time::RealTime();
  const double reaction = static_cast<double>(*reactionMs) / 1000.0;

  // The obstacle ahead: the first one the player has not reached yet.
  ObstacleController* ahead = nullptr;
  for (const auto& handle : obstacles->obstacles) {
    ObstacleController* controller = handle.Get();
    if (controller && controller->GetTransform().Position().z > playerTransform->Position().z) {
      ahead = controller;
      break;
    }
  }
  const bool hint = run->isTutorial && run->tutorialMove != SwipeDirection::None;
  if (hint && (!reactingToHint_ || ahead != reactingTo_.Get())) {
    // The hint asks for its own move; the reaction runs from when it shows.
    reactingToHint_ = true;
    reactingTo_ = ahead;
    reactionStart_ = now;
    reactionMove_ = run->tutorialMove;
    tutorialAnswered_ = false;
  } else if (!hint && ahead && ahead != reactingTo_.Get()) {
    if (!player.isInSwipeRange) return;
    reactingToHint_ = false;
    reactingTo_ = ahead;
    reactionStart_ = now;
    tutorialAnswered_ = false;
    const Obstacle* component = nullptr;
    auto& all = entry->world->GetFilter<Obstacle>();
    for (int i = 0; i < all.Count(); ++i) {
      if (all.Get1(i).transform.Get() == &ahead->GetTransform()) component = &all.Get1(i);
    }
    if (!component) {
      reactingTo_ = {};
      return;
    }
    bool wrong = mode == Mode::Wrong;
    if (!wrong && errorRate > 0.f) {
      if (onCommand) onCommand({"draw", ""});
      wrong = Extensions::Range(0.f, 1.f) < errorRate;
    }
    reactionMove_ = MoveFor(*component, wrong);
  }
  if (!reactingToHint_ && (!ahead || ahead != reactingTo_.Get())) return;
  if (reactionMove_ == SwipeDirection::None) return;

  // tutorialAnswered_ marks a swipe made for this obstacle; until the game takes one, swipe again.
  if (tutorialAnswered_) {
    if (swipesAccepted_ > swipesAcceptedBefore_) return;
  } else if (now - reactionStart_ < reaction) {
    return;
  }
  tutorialAnswered_ = true;
  swipesAcceptedBefore_ = swipesAccepted_;
  Swipe(reactionMove_);
}

std::string AutoPlayer::DescribeSession() const {
  double levelSeconds = 0.0;
  int complete = 0, gifts = 0, clue = 0, correct = 0, praised = 0;
  std::map<std::string, int> deaths;
  for (const Result& result : results_) {
    levelSeconds += result.seconds;
    gifts += result.giftLevel ? 1 : 0;
    correct += result.correctSwipes;
    praised += result.praisedSwipes;
    if (result.complete) {
      ++complete;
    } else if (result.failedMessage == "Clue not collected!") {
      ++clue;
    } else {
      ++deaths[DeathName(result.deathType)];
    }
  }
  std::string causes = fmt::format("clue {0}", clue);
  for (const auto& [name, count] : deaths) causes += fmt::format(", {0} {1}", name, count);
  const int attempts = static_cast<int>(results_.size());
  return fmt::format(
      "session: {10}; {0:.0f} s, in levels {1:.0f} s; attempts {2} ({3} on gift levels), "
      "complete {4}, failed {5} ({6}); correct swipes {7}, praised {8} ({9:.0f} %)",
      engine::Time::RealTime(), levelSeconds, attempts, gifts, complete, attempts - complete,
      causes, correct, praised, correct > 0 ? 100.0 * praised / correct : 0.0,
      storyComplete_ ? "story complete" : "story not complete");
}

}  // namespace lightfoot
