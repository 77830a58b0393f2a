#pragma once

#include <tuple>
#include <vector>

#include "engine/Handle.h"
#include "engine/ui/Text.h"

#include "ui/LocalizedText.h"
#include "ui/UIScreen.h"

namespace lightfoot {

// The player's record: levels completed, stars, the best endless score, the daily streak with
// the last seven days, the coins earned and the time played.
class RecordsScreen final : public ScreenOf<RecordsScreen> {
 public:
  static constexpr const char* Name = "RecordsScreen";

  engine::Handle<engine::Text> levels;
  engine::Handle<engine::Text> stars;
  engine::Handle<engine::Text> endless;
  engine::Handle<engine::Text> streak;
  engine::Handle<engine::Text> coins;
  engine::Handle<engine::Text> timePlayed;
  // The last seven days, oldest first: each a day of the month over a mark (done or not).
  std::vector<engine::Handle<engine::Text>> weekDays;
  std::vector<engine::Handle<engine::Text>> weekMarks;
  auto HandleFields() {
    return std::tie(levels, stars, endless, streak, coins, timePlayed, weekDays, weekMarks);
  }

  void Open() override;
  void Back();

  // "3 h 05 min", "12 min", "40 s".
  static Caption TimeText(int seconds);
};

}  // namespace lightfoot
