#pragma once

#include <string_view>

#include "content/LevelEvent.h"
#include "content/SwipeDirection.h"

namespace lightfoot::icons {

// The game's icons: glyphs of the icon font (Material Design Icons) as UTF-8 text. Any
// engine::Text draws them from the icon font (Text::iconColor tints them), alone or inside a
// caption ("for " + Coin + " 1500"); an engine::Image whose picture is one of them
// (`image.picture = {icons::Key}`) draws it fitted into its rectangle in the image's colour, so
// the screens swap icons as they swap sprites. The browser build packs only the glyphs named
// here: its font subset is cut from this file.
inline constexpr const char* Coin = "\uF178";
inline constexpr const char* Key = "\uF306";
inline constexpr const char* Lock = "\uF33E";
inline constexpr const char* Star = "\uF4CE";
inline constexpr const char* StarEmpty = "\uF4D2";
inline constexpr const char* Gift = "\uF2A1";
inline constexpr const char* Pause = "\uF3E4";
inline constexpr const char* Play = "\uF40A";
inline constexpr const char* Settings = "\uF493";
inline constexpr const char* Skins = "\uF53F";
inline constexpr const char* Sound = "\uF57E";
inline constexpr const char* SoundOff = "\uF581";
inline constexpr const char* Music = "\uF387";
inline constexpr const char* MusicOff = "\uF38A";
inline constexpr const char* Back = "\uF04D";
inline constexpr const char* Video = "\uF567";
inline constexpr const char* Check = "\uF12C";
inline constexpr const char* Cross = "\uF156";
inline constexpr const char* Trophy = "\uF538";
inline constexpr const char* Calendar = "\uF0ED";
inline constexpr const char* Flame = "\uF238";   // a streak; also the flame throwers' event
inline constexpr const char* Camera = "\uF5A0";  // a security camera
inline constexpr const char* Poison = "\uF0A7";
inline constexpr const char* Case = "\uF0D6";    // a closed bonus case
inline constexpr const char* Puzzle = "\uF431";  // a piece of a location's clue

// The way to swipe, one arrow per direction.
inline constexpr const char* ArrowRight = "\uF054";
inline constexpr const char* ArrowLeft = "\uF04D";
inline constexpr const char* ArrowUp = "\uF05D";
inline constexpr const char* ArrowDown = "\uF045";
inline constexpr const char* ArrowUpRight = "\uF05C";
inline constexpr const char* ArrowUpLeft = "\uF05B";
inline constexpr const char* ArrowDownRight = "\uF043";
inline constexpr const char* ArrowDownLeft = "\uF042";

// The locations' emblems: the tutorial's school, the city, the harbour's anchor, the lab's
// flask, the vault's bank, the museum's palette, the casino's cards, the embassy's flag, the
// arctic's snow, the jungle's tree, the tower's mast; a location the list does not name gets a
// building.
inline constexpr const char* School = "\uF474";
inline constexpr const char* City = "\uF146";
inline constexpr const char* Anchor = "\uF031";
inline constexpr const char* Flask = "\uF093";
inline constexpr const char* Bank = "\uF070";
inline constexpr const char* Palette = "\uF3D8";
inline constexpr const char* Cards = "\uF63A";
inline constexpr const char* Flag = "\uF240";
inline constexpr const char* Snow = "\uF598";
inline constexpr const char* Tree = "\uF531";
inline constexpr const char* Mast = "\uF43B";
inline constexpr const char* Building = "\uF1D7";

// The icon of a roadmap event ("" for none).
constexpr const char* OfEvent(LevelEvent event) {
  switch (event) {
    case LevelEvent::Camera:
      return Camera;
    case LevelEvent::Flamer:
      return Flame;
    case LevelEvent::Poison:
      return Poison;
    case LevelEvent::Skin:
      return Skins;
    case LevelEvent::Gift:
      return Gift;
    default:
      return "";
  }
}

// The arrow that points the way of a swipe ("" for none).
constexpr const char* OfSwipe(SwipeDirection direction) {
  switch (direction) {
    case SwipeDirection::Right:
      return ArrowRight;
    case SwipeDirection::Left:
      return ArrowLeft;
    case SwipeDirection::Up:
      return ArrowUp;
    case SwipeDirection::Down:
      return ArrowDown;
    case SwipeDirection::UpRight:
      return ArrowUpRight;
    case SwipeDirection::UpLeft:
      return ArrowUpLeft;
    case SwipeDirection::DownRight:
      return ArrowDownRight;
    case SwipeDirection::DownLeft:
      return ArrowDownLeft;
    default:
      return "";
  }
}

// A location's emblem, by its id.
constexpr const char* OfLocation(std::string_view locationId) {
  if (locationId == "tutorial") return School;
  if (locationId == "city") return City;
  if (locationId == "harbor") return Anchor;
  if (locationId == "lab") return Flask;
  if (locationId == "vault") return Bank;
  if (locationId == "museum") return Palette;
  if (locationId == "casino") return Cards;
  if (locationId == "embassy") return Flag;
  if (locationId == "arctic") return Snow;
  if (locationId == "jungle") return Tree;
  if (locationId == "tower") return Mast;
  return Building;
}

}  // namespace lightfoot::icons
