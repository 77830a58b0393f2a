#pragma once

namespace lightfoot {

// How a level went, as the stars judge it.
struct LevelAttempt {
  bool completed = false;
  int hitsTaken = 0;      // hazard contacts the attempt went on after (shield, wall, pane)
  int correctSwipes = 0;  // swipes that cleared their obstacle
  int praisedSwipes = 0;  // of them, the ones in the good moment
};

// The stars of a level, 0 to 3:
//  - one for reaching the elevator;
//  - two when nothing was touched on the way (a shield that saved the agent, a wall or a pane
//    broken through all count as touched);
//  - three when, besides, every swipe that cleared an obstacle came in the good moment (the
//    game praised it).
// The obstacles do not wait for the swipe, so every completion takes about the same time: what
// tells a fine run from a lucky one is the timing of each swipe.
int StarsFor(const LevelAttempt& attempt);

// The coins a completed level played again pays: StarCoins for every star above the best the
// level had, nothing else (no reward, letter, key or multiplier), so a replay never pays more
// than once for the same star and replaying a level cannot be farmed.
constexpr int StarCoins = 30;
int ReplayCoins(int bestBefore, int stars);

}  // namespace lightfoot
