/*
 * Shows the levels page by page and starts replays of completed ones. The page list is not stored:
 * Pages() rebuilds it from the configuration on each call, and page_ is an index into that list.
 * Open picks the starting page and hands it to ShowPage, which clamps page_ and fills the cells;
 * Previous and Next go through it too. Pick turns a cell back into a location and level through
 * LevelOfCell, using the same page_, so both sides must keep the same cell order.
 */
#include "ui/LevelsScreen.h"

#include <fmt/format.h>

#include "core/GameManager.h"
#include "core/GameModes.h"
#include "ui/Icons.h"
#include "ui/LocalizedText.h"
#include "ui/ModesScreen.h"
#include "ui/UIManager.h"
#include "ui/WidgetSwitches.h"
#include "util/Extensions.h"

namespace lightfoot {

GameModes* LevelsScreen::Modes() const {
  return gameManager_ ? gameManager_->modes.Get() : nullptr;
}

// Cuts each location except the tutorial into runs of at most one grid of cells. With 12 cells, a
// location of 20 levels gives {first 0, count 12} and {first 12, count 8}; one without levels
// gives no page.
std::vector<LevelsScreen::PageStart> LevelsScreen::Pages() const {
  std::vector<PageStart> pages;
  if (!gameManager_) return pages;
  // At least 1, since a step of 0 would keep the inner loop from ending when no cells are wired.
  const int perPage = std::max(static_cast<int>(cellButtons.size()), 1);
  for (const auto& location : gameManager_->Config().locations) {
    if (location.id == Configuration::Location::TutorialId) continue;
    const int count = static_cast<int>(location.levels.size());
    for (int first = 0; first < count; first += perPage) {
      pages.push_back({location.id, first, std::min(perPage, count - first)});
    }
  }
  return pages;
}

int LevelsScreen::PageCount() const { return static_cast<int>(Pages().size()); }

void LevelsScreen::Open() {
  UIScreen::Open();
  // The page of the location the campaign is in.
  int page = 0;
  const std::vector<PageStart> pages = Pages();
  const Configuration::Location* current = gameManager_ ? gameManager_->Location() : nullptr;
  for (int i = 0; i < static_cast<int>(pages.size()); ++i) {
    const PageStart& start = pages[static_cast<size_t>(i)];
    // The last match wins: with pages starting at 0 and 12, level 14 matches both and lands on the
    // second. Without a match, as in the tutorial, page 0 stays.
    if (current && start.location == current->id && gameManager_->Level() >= start.first) page = i;
  }
  ShowPage(page);
}

bool LevelsScreen::LevelOfCell(int index, std::string& location, int& level) const {
  const std::vector<PageStart> pages = Pages();
  if (page_ < 0 || page_ >= static_cast<int>(pages.size())) return false;
  const PageStart& start = pages[static_cast<size_t>(page_)];
  // The last page of a location may be partly filled, so the bound is its own count, not the
  // number of cells. On false the outputs are left untouched.
  if (index < 0 || index >= start.count) return false;
  location = start.location;
  level = start.first + index;
  return true;
}

void LevelsScreen::ShowPage(int page) {
  const std::vector<PageStart> pages = Pages();
  GameModes* modes = Modes();
  // Also keeps the clamp below valid, as its upper bound would be -1 without pages.
  if (pages.empty() || !modes) return;
  page_ = std::clamp(page, 0, static_cast<int>(pages.size()) - 1);
  const PageStart& start = pages[static_cast<size_t>(page_)];
  // The location's name as the road map shows it, in the language in use.
  if (engine::Text* title = locationTitle.Get()) {
    SetCaption(*title, Caption::Content(Extensions::Upper(start.location)));
  }
  if (engine::Text* total = starsTotal.Get()) {
    SetPlainText(*total,
                 fmt::format("{0} {1} / {2}", icons::Star, modes->TotalStars(), modes->MaxStars()));
  }
  SetInteractable(previousButton, page_ > 0);
  SetInteractable(nextButton, page_ + 1 < static_cast<int>(pages.size()));
  for (int i = 0; i < static_cast<int>(cellButtons.size()); ++i) {
    const auto at = static_cast<size_t>(i);
    const bool used = i < start.count;
    SetShown(cellButtons[at], used);
    if (!used) continue;
    const int level = start.first + i;
    const int stars = modes->StarsOf(start.location, level);
    // A completed level has at least its one star.
    const bool open = stars > 0;
    SetInteractable(cellButtons[at], open);
    // The numbers, locks and stars are separate lists that may be shorter than the buttons, so
    // each is checked.
    if (at < cellNumbers.size()) {
      if (engine::Text* number = cellNumbers[at].Get()) {
        SetPlainText(*number, std::to_string(modes->MissionNumber(start.location, level)));
      }
    }
    if (at < cellLocks.size()) SetShown(cellLocks[at], !open);
    if (at < cellStars.size()) {
      if (StarsRow* row = cellStars[at].Get()) {
        row->GetObject().SetActive(open);
        row->Show(stars, stars);
      }
    }
  }
}

void LevelsScreen::Previous() { ShowPage(page_ - 1); }

void LevelsScreen::Next() { ShowPage(page_ + 1); }

void LevelsScreen::Pick(int index) {
  std::string location;
  int level = 0;
  GameModes* modes = Modes();
  if (!modes || !LevelOfCell(index, location, level)) return;
  modes->StartReplay(location, level);
}

void LevelsScreen::Back() {
  if (UIManager* ui = UIManager::Instance()) ui->ShowScreen<ModesScreen>();
}

}  // namespace lightfoot
