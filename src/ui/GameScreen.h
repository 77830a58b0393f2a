#pragma once

#include "engine/Component.h"

namespace lightfoot {

// The in-level screen (progress bar, tutorial hints, key and coin counters, level timer). Only
// the level timer's visibility is driven so far.
class GameScreen final : public engine::ComponentOf<GameScreen> {
 public:
  void ShowLevelTimer(bool show) { levelTimerShown = show; }
  // Whether the tutorial hint panel is shown (a swipe at a tutorial obstacle waits for it).
  bool IsTutorialOpen() const { return tutorialOpen; }

  bool levelTimerShown = true;
  bool tutorialOpen = false;
};

}  // namespace lightfoot
