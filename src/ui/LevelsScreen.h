#pragma once

#include <string>
#include <tuple>
#include <vector>

#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include "ui/StarsRow.h"
#include "ui/UIScreen.h"

namespace lightfoot {

class GameModes;

// The level list, reached from the modes screen: a page of a location's levels at a time, each
// cell with its mission number and stars; a completed level is played again for stars by a tap,
// the others are locked. The arrows turn to the other locations (and to a location's second
// page when it has more levels than cells).
class LevelsScreen final : public ScreenOf<LevelsScreen> {
 public:
  static constexpr const char* Name = "LevelsScreen";

  engine::Handle<engine::Text> locationTitle;
  engine::Handle<engine::Text> starsTotal;
  engine::Handle<engine::Button> previousButton;
  engine::Handle<engine::Button> nextButton;
  // The grid's cells, in reading order: a button, its number, its lock and its stars each.
  std::vector<engine::Handle<engine::Button>> cellButtons;
  std::vector<engine::Handle<engine::Text>> cellNumbers;
  std::vector<engine::Handle<engine::Text>> cellLocks;
  std::vector<engine::Handle<StarsRow>> cellStars;
  auto HandleFields() {
    return std::tie(locationTitle, starsTotal, previousButton, nextButton, cellButtons, cellNumbers,
                    cellLocks, cellStars);
  }

  void Open() override;
  void Previous();
  void Next();
  // Cell `index` of the page shown: plays its level again when it is completed.
  void Pick(int index);
  void Back();

  // The page on show: a location (by index in the content, the tutorial left out) and the
  // first level of it the page holds.
  int PageCount() const;
  int Page() const { return page_; }
  void ShowPage(int page);
  // The location and level of cell `index` on the page shown; false for an empty cell.
  bool LevelOfCell(int index, std::string& location, int& level) const;

 private:
  struct PageStart {
    std::string location;
    int first = 0;
    int count = 0;
  };
  std::vector<PageStart> Pages() const;
  GameModes* Modes() const;

  int page_ = 0;
};

}  // namespace lightfoot
