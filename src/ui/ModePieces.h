#pragma once

#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "engine/ui/Text.h"

#include "ui/StarsRow.h"

namespace lightfoot {

class GameManager;
class StartScreen;

// These pieces of the campaign's screens follow the live game manager (GameManager::Instance).

// The endless run's score on the HUD, with the combo's multiplier and the score to beat (the
// best, or a friend's challenge). Shows only while an endless run is in play.
class EndlessHud final : public engine::ComponentOf<EndlessHud> {
 public:
  engine::Handle<engine::SceneObject> panel;
  engine::Handle<engine::Text> score;
  engine::Handle<engine::Text> combo;
  engine::Handle<engine::Text> target;
  auto HandleFields() { return std::tie(panel, score, combo, target); }

  void OnFrame() override;

 private:
  int shownScore_ = -1;
  int shownMultiplier_ = -1;
  int shownTarget_ = -1;
};

// The stars of the campaign level just completed, on the level complete screen: they land one
// by one when the screen opens (none after a gift level or the tutorial). The scene's hook on
// the screen's opening calls Show.
class LevelStars final : public engine::ComponentOf<LevelStars> {
 public:
  engine::Handle<StarsRow> row;
  auto HandleFields() { return std::tie(row); }

  void Show();
};

// The stars of the levels played, under their bars of the start screen's roadmap: a column of
// three small stars each, rebuilt whenever the screen rebuilds its bars; stars a level has won
// since the roadmap last showed it land.
class RoadmapStars final : public engine::ComponentOf<RoadmapStars> {
 public:
  engine::Handle<StartScreen> screen;
  float fontSize = 21.f;
  float spacing = 20.f;  // from one star to the next, down the column
  float top = 26.f;      // from the bar's foot to the column, clear of the bar's event icon
  auto HandleFields() { return std::tie(screen); }

  void OnFrame() override;
  // The star rows made for the bars on show (the tests look at them).
  const std::vector<engine::Handle<StarsRow>>& Rows() const { return rows_; }

 private:
  void Rebuild();

  engine::Handle<engine::SceneObject> firstBar_;  // the first bar the rows were made for
  std::vector<engine::Handle<StarsRow>> rows_;
  // The stars each level had when the roadmap showed it last, by location and level.
  std::map<std::pair<std::string, int>, int> shown_;
};

}  // namespace lightfoot
