#pragma once

#include <tuple>

#include "engine/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include "ui/UIScreen.h"

namespace lightfoot {

class GameModes;

// The ways to play beside the campaign, reached from the start screen once the tutorial is
// done: the endless run (a new one, or the run of the best score against its ghost), the day's
// challenge with its streak, the level list to play levels again for stars, and the record.
class ModesScreen final : public ScreenOf<ModesScreen> {
 public:
  static constexpr const char* Name = "ModesScreen";

  engine::Handle<engine::Text> endlessBest;
  engine::Handle<engine::Text> dailyStatus;
  engine::Handle<engine::Text> starsTotal;
  engine::Handle<engine::Button> newRunButton;
  engine::Handle<engine::Button> raceBestButton;  // shown once there is a best run
  auto HandleFields() {
    return std::tie(endlessBest, dailyStatus, starsTotal, newRunButton, raceBestButton);
  }

  void Open() override;
  void NewRun();
  // The run of the best score again, against its ghost.
  void RaceBest();
  void Daily();
  void Levels();
  void Records();
  void Back();

 private:
  GameModes* Modes() const;
};

}  // namespace lightfoot
