#pragma once

#include <cstdint>
#include <string_view>

#include "engine/Color.h"

namespace lightfoot::palette {

using engine::Color;

// A colour from its 0xRRGGBB value.
constexpr Color Hex(std::uint32_t rgb, float alpha = 1.f) {
  return {static_cast<float>((rgb >> 16) & 0xFF) / 255.f,
          static_cast<float>((rgb >> 8) & 0xFF) / 255.f, static_cast<float>(rgb & 0xFF) / 255.f,
          alpha};
}

// The whole game's colours. Hazards own theirs (red lasers, magenta camera views, orange
// flames) and nothing else uses them; rewards are gold; the interface is navy and cream with a
// green primary button, a blue secondary one and a violet one for advertisements.

// Surfaces.
constexpr Color Navy = Hex(0x16204A);
constexpr Color NavyDeep = Hex(0x0D1433);
constexpr Color NavyLight = Hex(0x26326E);
constexpr Color Cream = Hex(0xFFF8EE);
constexpr Color Backdrop = Hex(0x0D1433, 0.96f);
constexpr Color Dim = Hex(0x070B1F, 0.62f);
constexpr Color Silhouette = Hex(0x080C22);

// Text: white on navy, navy on cream; soft text for secondary lines (at least 4.5:1 on navy).
constexpr Color Text = Hex(0xFFFFFF);
constexpr Color TextOnCream = Hex(0x16204A);
constexpr Color SoftText = Hex(0xB9C2E6);
constexpr Color Outline = Hex(0x0B1030, 0.9f);  // around text over the 3D scene

// Buttons.
constexpr Color Primary = Hex(0x2BC46A);
constexpr Color PrimaryPressed = Hex(0x1E9E53);
constexpr Color Secondary = Hex(0x3D7BFF);
constexpr Color Ad = Hex(0x8A5CFF);
constexpr Color Neutral = Hex(0x4A5589);
constexpr Color Danger = Hex(0xE5484D);  // only for resetting the progress

// Rewards.
constexpr Color Gold = Hex(0xFFC83D);
constexpr Color GoldRim = Hex(0xC98A0B);
constexpr Color GoldLight = Hex(0xFFF1B8);
constexpr Color KeyGold = Hex(0xFFD86B);
constexpr Color ClueTile = Hex(0xFFF4DC);
constexpr Color ClueGlyph = Hex(0x1E2A78);

// Hazards (for icons and hints that name them).
constexpr Color Laser = Hex(0xFF3B4E);

// Rarities, for tabs and card backs.
constexpr Color Usual = Hex(0x3D7BFF);
constexpr Color Rare = Hex(0x8A5CFF);
constexpr Color Epic = Hex(0xFF7A1A);
constexpr Color Legend = Hex(0xFFC83D);
constexpr Color Event = Hex(0x19C3C3);

// Each location's one accent (floor lines, lamps, the HUD's progress bar): city amber, harbour
// teal, lab mint, vault gold, museum violet, casino emerald, embassy royal blue, arctic ice,
// jungle lime, tower silver; a location the list does not name gets one of the spare accents,
// always the same for the same id.
Color AccentOf(std::string_view locationId);

// The colour a little lighter (`by` above 0) or darker (below 0), as the kit shades lips and
// pressed states.
constexpr Color Shaded(Color color, float by) {
  if (by >= 0.f) {
    return {color.r + (1.f - color.r) * by, color.g + (1.f - color.g) * by,
            color.b + (1.f - color.b) * by, color.a};
  }
  return {color.r * (1.f + by), color.g * (1.f + by), color.b * (1.f + by), color.a};
}

// Half the saturation and 60 % of the opacity: a button that cannot be pressed.
constexpr Color Disabled(Color color) {
  const float grey = color.r * 0.3f + color.g * 0.59f + color.b * 0.11f;
  return {(color.r + grey) * 0.5f, (color.g + grey) * 0.5f, (color.b + grey) * 0.5f,
          color.a * 0.6f};
}

}  // namespace lightfoot::palette
