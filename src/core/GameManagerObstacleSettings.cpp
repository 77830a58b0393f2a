// The obstacle-range test control of the game scene: rereads the range table and sets the level
// up again, so the obstacle distances are drawn with the new ranges.

#include <filesystem>

#include "engine/App.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"

#include "content/import/CsvRowSource.h"
#include "content/import/ImportError.h"
#include "core/GameManager.h"

namespace lightfoot {

void GameManager::FetchObstacleSettings() {
  engine::Button* button = fetchObstacleSettings.Get();
  if (button) button->interactable = false;
  CsvRowSource contentTable(
      (std::filesystem::path(engine::App::ContentPath()) / "levels" / "ranges.csv").string(),
      CsvRowSource::RangesHeader());
  RowSource& source = obstacleRangesSource ? *obstacleRangesSource : contentTable;
  try {
    Config().GetObstacleRangeSettings(source);
  } catch (const ImportError& error) {
    // The entries read before the bad row stay; the button must come back either way.
    engine::Log::Error("{0}", error.what());
  }
  if (button) button->interactable = true;
  SetState(GameState::None);
  SetState(GameState::Start);
}

}  // namespace lightfoot
