#pragma once

namespace lightfoot {

// How a level went, as the stars judge it.
struct LevelAttempt {
  bool completed = false;
  int hitsTaken = 0;         // hazard contacts the attempt went on after (shield, wall, pane)
  float secondsLeft = 0.f;   // of the level's time when the elevator was reached
  float levelSeconds = 0.f;  // the level's time
};

// The stars of a level, 0 to 3:
//  - one for reaching the elevator;
//  - two when nothing was touched on the way (a shield that saved the agent, a wall or a pane
//    broken through all count as touched);
//  - three when, besides, the elevator was reached with half of the level's time or more left.
// The obstacles of a level wait for the swipe, so the time left measures how quickly each one
// was answered; a level without a time gets no third star.
int StarsFor(const LevelAttempt& attempt);

// The coins a completed level played again pays: StarCoins for every star above the best the
// level had, nothing else (no reward, letter, key or multiplier), so a replay never pays more
// than once for the same star and replaying a level cannot be farmed.
constexpr int StarCoins = 30;
int ReplayCoins(int bestBefore, int stars);

}  // namespace lightfoot
