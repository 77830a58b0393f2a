/*
 * Fills the start screen from the game manager each time it opens: the level caption, coins,
 * settings panel, skins button and road map. Button actions go back to the manager, and the labels
 * they affect are then redrawn from the current state. Building the road map also writes to the
 * shared configuration, because the skin events on its levels are worked out afresh there before
 * the items are drawn.
 */
#include "ui/StartScreen.h"

#include <fmt/format.h>

#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include "core/GameManager.h"
#include "services/SoundManager.h"
#include "ui/Icons.h"
#include "ui/LocalizedText.h"
#include "ui/LocationLook.h"
#include "ui/WidgetSwitches.h"
#include "util/Extensions.h"

namespace lightfoot {

void StartScreen::Open() {
  UIScreen::Open();
  if (engine::Button* button = skinsButton.Get()) {
    // Open runs on every showing, so the old listener is dropped first; otherwise one click would
    // call OpenSkins several times.
    button->onClick.Clear();
    button->onClick.Add([this] {
      if (gameManager_) gameManager_->OpenSkins();
    });
  }
  if (!gameManager_) return;
  SkinsNotificationIcon(gameManager_->CurrentUnlockedSkin != nullptr);
  // The prompt is hidden only when the last level is also completed; the last level still to be
  // played keeps it.
  SetShown(tapToPlay, !(gameManager_->IsLastLevel() && gameManager_->IsLevelCompleted()));
  SetShown(roadMap, false);
  SetShown(giftLevelTitle, false);
  if (gameManager_->IsGiftLevel()) {
    if (engine::Text* caption = level.Get()) SetPlainText(*caption, "");
    SetShown(giftLevelTitle, true);
  } else {
    if (engine::Text* caption = level.Get()) {
      SetCaption(*caption, Caption("start.mission", gameManager_->GetLevelMissionNumber()));
    }
    SetShown(roadMap, true);
  }
  if (CoinsCounter* coins = money.Get()) coins->SetCounter(gameManager_->Money());
  ShowSettings(false);
  SetShown(menu, true);
  UpdateRoadMap();
  if (engine::Button* button = skinsButton.Get()) {
    const Configuration::Skin* trial = gameManager_->TrialSkin();
    // The null check matters: with no trial and no current skin the two pointers would be equal
    // and the button would vanish. It is hidden only while the trial skin is the current one.
    button->GetObject().SetActive(!(trial && trial == gameManager_->Skin()));
  }
  gameManager_->PlayMenuMusic(true);
}

void StartScreen::SkinsNotificationIcon(bool show) {
  if (engine::Image* badge = skinsNotificationIcon.Get()) badge->GetObject().SetActive(show);
}

// The panel has no handle of its own and is reached as the parent of the sound button. Its look is
// refreshed before it appears, so it never opens with an outdated sound state.
void StartScreen::ShowSettings(bool show) {
  if (show) UpdateSettingsButtons();
  if (engine::Button* button = soundButton.Get()) {
    if (engine::Transform* panel = button->GetTransform().Parent()) {
      panel->GetObject().SetActive(show);
    }
  }
}

bool StartScreen::IsSettingsShown() const {
  const engine::Button* button = soundButton.Get();
  const engine::Transform* panel = button ? button->GetTransform().Parent() : nullptr;
  return panel && panel->GetObject().ActiveSelf();
}

void StartScreen::ToggleSound() {
  if (gameManager_) gameManager_->ToggleSound();
  UpdateSettingsButtons();
}

void StartScreen::Play() {
  if (gameManager_) gameManager_->Play();
}

void StartScreen::UpdateMoneyCount(int from, int to) {
  if (CoinsCounter* coins = money.Get()) coins->UpdateCounter(from, to);
}

void StartScreen::UpdateSettingsButtons() {
  engine::Button* button = soundButton.Get();
  engine::Image* image = button ? button->GetObject().GetComponent<engine::Image>() : nullptr;
  if (image) image->color = settingsButtonColors[SoundManager::sound ? 1 : 0];
  if (auto* caption =
          button ? button->GetObject().GetComponentInChildren<engine::Text>() : nullptr) {
    SetCaption(*caption,
               Caption("start.sound").After(SoundManager::sound ? icons::Sound : icons::SoundOff));
  }
}

// Uses gameManager_ unchecked, so callers must have made sure it is set, as Open does.
void StartScreen::UpdateRoadMap() {
  Configuration& config = gameManager_->Config();
  Configuration::Location* location = gameManager_->Location();
  Configuration::Location* next = gameManager_->GetNextLocation();
  if (engine::Image* icon = currentLocation.Get(); icon && location) {
    ShowLocationIcon(*icon, *location, 1);
  }
  if (engine::Image* icon = nextLocation.Get(); icon && next) ShowLocationIcon(*icon, *next, 0);
  if (engine::Text* name = locationName.Get()) {
    if (location) {
      SetCaption(*name, Caption::Content(Extensions::Upper(location->id)));
    } else {
      SetPlainText(*name, "");
    }
  }

  engine::Scene* scene = GetObject().GetScene();
  // The items of the previous opening are destroyed and their handles dropped, or each opening
  // would add another row.
  for (auto& bar : roadmapItems) {
    if (RoadmapItem* item = bar.Get(); item && scene) scene->Destroy(&item->GetObject());
  }
  roadmapItems.clear();

  // Skin events: every level of the game outside the tutorial, cleared and placed anew.
  std::vector<Configuration::Level*> levels;
  // Levels of all locations form one run in configuration order, so a skin's levelsToUnlock counts
  // across locations, with tutorial levels left out.
  for (auto& each : config.locations) {
    if (each.id == "tutorial") continue;
    for (auto& entry : each.levels) levels.push_back(&entry);
  }
  // Only Skin events are reset, since a skin may have left the available list since the last pass;
  // other events stay.
  for (Configuration::Level* entry : levels) {
    if (entry->levelEvent == LevelEvent::Skin) entry->levelEvent = LevelEvent::None;
  }
  for (const Configuration::Skin* skin : gameManager_->GetAvailableSkins(
           Configuration::Skin::Rarity::Usual, Configuration::Skin::Availability::Default)) {
    const int at = skin->levelsToUnlock;
    // levelsToUnlock is a count from 1 and the list is indexed from 0: a skin with 5 marks
    // levels[4]. Values below 1, or not below the number of levels, mark nothing.
    if (at >= 1 && at < static_cast<int>(levels.size())) {
      levels[static_cast<size_t>(at - 1)]->levelEvent = LevelEvent::Skin;
    }
  }

  engine::SceneObject* content = roadmapContent.Get();
  RoadmapItem* prefab = roadmapItem.Get();
  // Checked only here because the events above are to be updated even when there is no row to
  // draw.
  if (!location || !content || !prefab || !scene) return;
  const int current = gameManager_->Level();
  const int count = static_cast<int>(location->levels.size());
  // Centres the row on the content's origin: with 5 items the first sits at -2 spacings and the
  // last at +2.
  const float first = -0.5f * roadmapSpacing * static_cast<float>(count - 1);
  for (int j = 0; j < count; ++j) {
    engine::SceneObject* copy = scene->Instantiate(prefab->GetObject(), &content->GetTransform());
    RoadmapItem* item = copy->GetComponent<RoadmapItem>();
    if (!item) continue;
    roadmapItems.emplace_back(item);
    const auto event = static_cast<size_t>(location->levels[static_cast<size_t>(j)].levelEvent);
    // Passed levels show no event; an event without an icon counts as none.
    engine::PictureRef icon;
    if (j >= current && event < levelEventIcons.size()) icon = levelEventIcons[event];
    const engine::Color color = j < current ? passedLevel : j == current ? currentLevel : nextLevel;
    item->Set(false, color, icon.Empty() ? 20.f : 30.f, icon, j == current);
    if (auto* rect = copy->GetComponent<engine::RectTransform>()) {
      rect->anchoredPosition = {first + roadmapSpacing * static_cast<float>(j), 0.f};
    }
    // Switched on last, once the copy has its colour, icon and place.
    copy->SetActive(true);
  }
  // Longer rows are shrunk: 13 levels draw at 1.2, 14 to 17 at 1, and 18 or more at 0.9.
  const float scale = count < 14 ? 1.2f : count < 18 ? 1.f : 0.9f;
  content->GetTransform().localScale = {scale, scale, 0.f};
}

}  // namespace lightfoot
