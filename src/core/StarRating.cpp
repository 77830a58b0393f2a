/*
 * Rates a level attempt in stars and prices star gains in coins.
 */
#include "core/StarRating.h"

#include <algorithm>

namespace lightfoot {

// A completed, untouched run without swipes earns 3, since 0 >= 0.
int StarsFor(const LevelAttempt& attempt) {
  if (!attempt.completed) return 0;
  if (attempt.hitsTaken > 0) return 1;
  return attempt.praisedSwipes >= attempt.correctSwipes ? 3 : 2;
}

// Going from 1 to 3 pays 60; a worse replay pays 0.
int ReplayCoins(int bestBefore, int stars) {
  return StarCoins * std::max(0, std::clamp(stars, 0, 3) - std::clamp(bestBefore, 0, 3));
}

}  // namespace lightfoot
