#pragma once

#include <array>
#include <string>
#include <tuple>
#include <vector>

#include "engine/AssetRef.h"
#include "engine/Color.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include "ui/CoinsCounter.h"
#include "ui/RoadmapItem.h"
#include "ui/UIScreen.h"

namespace lightfoot {

// The menu between levels: the mission number (or the gift-level title), the coins, the roadmap
// of the location's levels, the location icons, the settings panel with the sound switch, and
// the skins and play buttons.
class StartScreen final : public ScreenOf<StartScreen> {
 public:
  static constexpr const char* Name = "StartScreen";

  engine::Handle<engine::SceneObject> menu;
  engine::Handle<engine::Image> currentLocation;
  engine::Handle<engine::Image> nextLocation;
  engine::Handle<engine::Text> locationName;
  engine::Handle<engine::Button> soundButton;  // its parent object is the settings panel
  std::array<engine::Color, 2> settingsButtonColors{
      engine::Color{0.45f, 0.45f, 0.5f, 1.f},   // sound off
      engine::Color{0.2f, 0.75f, 0.45f, 1.f}};  // sound on
  engine::Handle<engine::SceneObject> roadmapContent;
  engine::Handle<RoadmapItem> roadmapItem;          // the bar template, copied once per level
  std::vector<engine::PictureRef> levelEventIcons;  // by LevelEvent; an empty entry: no icon
  engine::Handle<engine::SceneObject> roadMap;
  engine::Handle<engine::SceneObject> giftLevelTitle;
  engine::Handle<engine::SceneObject> tapToPlay;
  engine::Handle<engine::Image> skinsNotificationIcon;
  engine::Handle<engine::Button> skinsButton;
  std::vector<engine::Handle<RoadmapItem>> roadmapItems;
  engine::Color passedLevel{0.3f, 0.8f, 0.45f, 1.f};
  engine::Color currentLevel{1.f, 0.8f, 0.2f, 1.f};
  engine::Color nextLevel{0.4f, 0.4f, 0.48f, 1.f};
  engine::Handle<engine::Text> level;  // "MISSION {0}"
  engine::Handle<CoinsCounter> money;
  float roadmapSpacing = 60.f;  // reference units from one bar to the next
  auto HandleFields() {
    return std::tie(menu, currentLocation, nextLocation, locationName, soundButton, roadmapContent,
                    roadmapItem, roadMap, giftLevelTitle, tapToPlay, skinsNotificationIcon,
                    skinsButton, roadmapItems, level, money);
  }

  void Open() override;
  void SkinsNotificationIcon(bool show);
  // The settings button: shows or hides the settings panel.
  void ShowSettings(bool show);
  bool IsSettingsShown() const;
  void ToggleSound();
  // The play control.
  void Play();
  void UpdateMoneyCount(int from, int to);
  void UpdateRoadMap();
  void UpdateSettingsButtons();
};

}  // namespace lightfoot
