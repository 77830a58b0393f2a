/*
 * Feeds three displays from the live game manager, looking it up on each call, so they cope when
 * it or its modes are absent. The score panel compares numbers every frame and writes a text only
 * on a change; the level's stars are set once per call. The roadmap's rows are rebuilt when the
 * first bar becomes another object. That last piece also remembers what each level showed before,
 * which lets a new row tell stars already seen from stars just won.
 */
#include "ui/ModePieces.h"

#include <fmt/format.h>

#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/ui/RectTransform.h"

#include "core/GameManager.h"
#include "core/GameModes.h"
#include "save/GameData.h"
#include "ui/Icons.h"
#include "ui/Kit.h"
#include "ui/LocalizedText.h"
#include "ui/RoadmapItem.h"
#include "ui/StartScreen.h"

namespace lightfoot {

// ---- EndlessHud

void EndlessHud::OnFrame() {
  GameManager* game = GameManager::Instance();
  GameModes* modes = game ? game->modes.Get() : nullptr;
  // A failed run still counts as shown, so the panel and its final numbers stay up until the state
  // moves on.
  const bool shown = modes && modes->Mode() == PlayMode::Endless &&
                     (game->State() == GameState::Play || game->State() == GameState::LevelFailed);
  engine::SceneObject* group = panel.Get();
  if (group && group->ActiveSelf() != shown) group->SetActive(shown);
  if (!shown) {
    // Marks all three numbers as not shown, so the next run writes its texts again even if it
    // starts with the numbers the last one ended on.
    shownScore_ = shownMultiplier_ = shownTarget_ = -1;
    return;
  }
  // Texts change only when their numbers do: no text is made in a frame that shows the same.
  if (modes->Score() != shownScore_) {
    shownScore_ = modes->Score();
    if (engine::Text* label = score.Get()) SetPlainText(*label, std::to_string(shownScore_));
  }
  if (modes->Multiplier() != shownMultiplier_) {
    shownMultiplier_ = modes->Multiplier();
    if (engine::Text* label = combo.Get()) {
      if (shownMultiplier_ > 1) {
        SetCaption(*label, Caption("endless.combo", shownMultiplier_));
      } else {
        SetPlainText(*label, "");
      }
    }
  }
  const GameData* data = game->Data();
  const int best = data && data->HasProgress() ? data->Progress().endless.best : 0;
  // A score to beat takes the place of the saved best even when it is lower: with a best of 500
  // and 300 to beat, the goal is 300.
  const int goal = modes->ScoreToBeat().value_or(best);
  if (goal != shownTarget_) {
    shownTarget_ = goal;
    if (engine::Text* label = target.Get()) {
      if (goal > 0 && modes->ScoreToBeat()) {
        SetCaption(*label, Caption("endless.to_beat", goal));
      } else {
        SetPlainText(*label, goal > 0 ? fmt::format("{0} {1}", icons::Trophy, goal) : "");
      }
    }
  }
}

// ---- LevelStars

void LevelStars::Show() {
  GameManager* game = GameManager::Instance();
  GameModes* modes = game ? game->modes.Get() : nullptr;
  StarsRow* stars = row.Get();
  if (!stars) return;
  const Configuration::Location* location = game ? game->Location() : nullptr;
  // The order matters: modes, game and location are each known to be there before anything is read
  // from them, as the tutorial test reads the location's id.
  const bool rated = modes && !modes->InMode() && !game->IsGiftLevel() && location &&
                     location->id != Configuration::Location::TutorialId &&
                     modes->LastCampaignStars() > 0;
  stars->GetObject().SetActive(rated);
  // The second argument is the number of stars already there; 0 makes them all land.
  if (rated) stars->Show(modes->LastCampaignStars(), 0);
}

// ---- RoadmapStars

void RoadmapStars::OnFrame() {
  StartScreen* start = screen.Get();
  if (!start || !start->IsOpen()) return;
  engine::SceneObject* first = start->roadmapItems.empty() || !start->roadmapItems.front().Get()
                                   ? nullptr
                                   : &start->roadmapItems.front()->GetObject();
  // The same first bar means the rows still fit the bars on show. When there is no bar now and
  // none was remembered, the rebuild still runs if rows are left over, to clear them.
  if (first == firstBar_.Get() && (first != nullptr || rows_.empty())) return;
  firstBar_ = first;
  Rebuild();
}

// Drops the old handles first, so an early return leaves no rows. The new columns are created as
// children of their bars' transforms.
void RoadmapStars::Rebuild() {
  rows_.clear();
  GameManager* game = GameManager::Instance();
  GameModes* modes = game ? game->modes.Get() : nullptr;
  StartScreen* start = screen.Get();
  engine::Scene* scene = start ? start->GetObject().GetScene() : nullptr;
  const Configuration::Location* location = game ? game->Location() : nullptr;
  if (!modes || !scene || !location || modes->InMode() || game->IsGiftLevel()) return;
  // Has to be read before the loop, which fills shown_ as it goes.
  const bool firstShowing = shown_.empty();
  const int current = game->Level();
  // Only levels below the current one get a column, and no more than there are bars.
  for (int j = 0; j < current && j < static_cast<int>(start->roadmapItems.size()); ++j) {
    RoadmapItem* bar = start->roadmapItems[static_cast<size_t>(j)].Get();
    if (!bar) continue;
    const int stars = modes->StarsOf(location->id, j);
    engine::SceneObject* column = scene->CreateObject("Stars", &bar->GetTransform());
    auto* rect = column->AddComponent<engine::RectTransform>();
    rect->anchorMin = rect->anchorMax = {0.5f, 0.f};
    rect->sizeDelta = {spacing, spacing * 3.f};
    // With the default values this is 30 + 26 = 56 below the bar's foot: half the column's height
    // of 60, then the gap.
    rect->anchoredPosition = {0.f, -spacing * 1.5f - top};
    auto* row = column->AddComponent<StarsRow>();
    for (int k = 0; k < 3; ++k) {
      engine::SceneObject* cell = scene->CreateObject("Star", &column->GetTransform());
      auto* cellRect = cell->AddComponent<engine::RectTransform>();
      cellRect->anchorMin = cellRect->anchorMax = {0.5f, 1.f};
      cellRect->sizeDelta = {spacing, spacing};
      // Measured from the column's top to each cell's centre: 10, 30 and 50 down with the default
      // spacing.
      cellRect->anchoredPosition = {0.f, -spacing * (static_cast<float>(k) + 0.5f)};
      auto* glyph = cell->AddComponent<engine::Text>();
      glyph->fontSize = fontSize;
      glyph->face = engine::Text::Face::Display;
      kit::OverScene(*glyph);  // over the corridor
      row->stars.emplace_back(glyph);
    }
    const auto key = std::make_pair(location->id, j);
    const auto known = shown_.find(key);
    // On the first showing every star counts as old, so none lands. Later a level not seen before
    // starts from 0, and one that went from 1 star to 3 passes 1, so two land.
    const int before = firstShowing ? stars : known == shown_.end() ? 0 : known->second;
    row->Show(stars, std::min(before, stars));
    shown_[key] = stars;
    rows_.emplace_back(row);
  }
}

}  // namespace lightfoot
