#include "look/LocationLook.h"

#include <algorithm>
#include <iterator>

namespace lightfoot {

namespace {

// Scales the colour channels and keeps alpha. The cap matters for factors above 1: a channel of
// 0.8 times 1.6 would be 1.28 and ends as 1.
engine::Color Scaled(engine::Color color, float factor) {
  return {std::min(1.f, color.r * factor), std::min(1.f, color.g * factor),
          std::min(1.f, color.b * factor), color.a};
}

struct NamedLook {
  std::string_view id;
  LocationLook look;
};

using Pattern = LocationLook::FloorPattern;

// The locations the content has, by id; each has one accent on its floor lines, trims and lamps.
const NamedLook kLooks[] = {
    // Night streets: dark asphalt with amber markings, brick-brown panels, sodium lamps.
    {"city",
     {.floor = {0.13f, 0.14f, 0.17f, 1.f},
      .floorPattern = {0.95f, 0.7f, 0.2f, 1.f},
      .pattern = Pattern::Stripes,
      .wallPanel = {0.36f, 0.27f, 0.24f, 1.f},
      .wallTrim = {1.f, 0.55f, 0.18f, 1.f},
      .beam = {0.16f, 0.16f, 0.19f, 1.f},
      .lamp = {1.f, 0.72f, 0.35f, 1.f},
      .prop = {0.3f, 0.33f, 0.36f, 1.f},
      .fog = {0.06f, 0.07f, 0.14f, 1.f},
      .skyTop = {0.012f, 0.012f, 0.035f, 1.f},
      .ambient = {0.36f, 0.36f, 0.46f, 1.f}}},
    // A clean laboratory: pale tiles, white panels with cyan trim, cold light, teal haze.
    {"lab",
     {.floor = {0.72f, 0.76f, 0.8f, 1.f},
      .floorPattern = {0.5f, 0.56f, 0.62f, 1.f},
      .pattern = Pattern::Tiles,
      .wallPanel = {0.82f, 0.86f, 0.9f, 1.f},
      .wallTrim = {0.2f, 0.95f, 0.9f, 1.f},
      .beam = {0.55f, 0.6f, 0.66f, 1.f},
      .lamp = {0.85f, 0.97f, 1.f, 1.f},
      .prop = {0.35f, 0.62f, 0.7f, 1.f},
      .fog = {0.09f, 0.17f, 0.2f, 1.f},
      .fogStart = 22.f,
      .fogEnd = 80.f,
      .ambient = {0.42f, 0.46f, 0.5f, 1.f}}},
    // Night docks: wet dark planks with teal markings, rusty container walls, sea haze.
    {"harbor",
     {.floor = {0.16f, 0.19f, 0.21f, 1.f},
      .floorPattern = {0.13f, 0.78f, 0.71f, 1.f},
      .pattern = Pattern::Stripes,
      .wallPanel = {0.26f, 0.34f, 0.38f, 1.f},
      .wallTrim = {0.13f, 0.9f, 0.8f, 1.f},
      .beam = {0.2f, 0.24f, 0.27f, 1.f},
      .lamp = {0.75f, 1.f, 0.95f, 1.f},
      .prop = {0.42f, 0.3f, 0.24f, 1.f},
      .fog = {0.05f, 0.12f, 0.15f, 1.f},
      .skyTop = {0.01f, 0.03f, 0.05f, 1.f},
      .ambient = {0.34f, 0.4f, 0.44f, 1.f}}},
    // A museum after hours: pale marble in tiles, plum panels with violet trim, warm gallery
    // light.
    {"museum",
     {.floor = {0.8f, 0.77f, 0.72f, 1.f},
      .floorPattern = {0.62f, 0.58f, 0.66f, 1.f},
      .pattern = Pattern::Tiles,
      .wallPanel = {0.29f, 0.25f, 0.36f, 1.f},
      .wallTrim = {0.61f, 0.42f, 1.f, 1.f},
      .beam = {0.22f, 0.19f, 0.27f, 1.f},
      .lamp = {1.f, 0.9f, 0.75f, 1.f},
      .prop = {0.55f, 0.5f, 0.6f, 1.f},
      .fog = {0.09f, 0.06f, 0.16f, 1.f},
      .ambient = {0.42f, 0.4f, 0.48f, 1.f}}},
    // A casino floor: dark green carpet with emerald lines, mahogany panels, golden chandeliers.
    {"casino",
     {.floor = {0.11f, 0.23f, 0.17f, 1.f},
      .floorPattern = {0.12f, 0.77f, 0.43f, 1.f},
      .pattern = Pattern::Grid,
      .wallPanel = {0.23f, 0.16f, 0.14f, 1.f},
      .wallTrim = {0.12f, 0.77f, 0.43f, 1.f},
      .beam = {0.18f, 0.13f, 0.11f, 1.f},
      .lamp = {1.f, 0.85f, 0.5f, 1.f},
      .prop = {0.3f, 0.45f, 0.35f, 1.f},
      .fog = {0.03f, 0.1f, 0.07f, 1.f},
      .ambient = {0.36f, 0.4f, 0.38f, 1.f}}},
    // An embassy's halls: navy carpet with royal-blue runners, cream panels, crystal light.
    {"embassy",
     {.floor = {0.16f, 0.18f, 0.24f, 1.f},
      .floorPattern = {0.24f, 0.42f, 1.f, 1.f},
      .pattern = Pattern::Stripes,
      .wallPanel = {0.86f, 0.83f, 0.77f, 1.f},
      .wallTrim = {0.24f, 0.42f, 1.f, 1.f},
      .beam = {0.7f, 0.66f, 0.6f, 1.f},
      .lamp = {0.95f, 0.97f, 1.f, 1.f},
      .prop = {0.5f, 0.52f, 0.6f, 1.f},
      .fog = {0.05f, 0.07f, 0.18f, 1.f},
      .ambient = {0.42f, 0.42f, 0.5f, 1.f}}},
    // A polar station: white floor plates with ice-blue lines, grey steel, cold white light.
    {"arctic",
     {.floor = {0.84f, 0.9f, 0.94f, 1.f},
      .floorPattern = {0.56f, 0.9f, 1.f, 1.f},
      .pattern = Pattern::Tiles,
      .wallPanel = {0.36f, 0.43f, 0.5f, 1.f},
      .wallTrim = {0.56f, 0.9f, 1.f, 1.f},
      .beam = {0.5f, 0.56f, 0.62f, 1.f},
      .lamp = {0.9f, 0.97f, 1.f, 1.f},
      .prop = {0.6f, 0.66f, 0.72f, 1.f},
      .fog = {0.1f, 0.16f, 0.22f, 1.f},
      .fogStart = 20.f,
      .fogEnd = 70.f,
      .ambient = {0.46f, 0.5f, 0.56f, 1.f}}},
    // A hidden airstrip: packed earth with lime markings, weathered wood, hazy green night.
    {"jungle",
     {.floor = {0.25f, 0.29f, 0.17f, 1.f},
      .floorPattern = {0.72f, 0.88f, 0.29f, 1.f},
      .pattern = Pattern::Stripes,
      .wallPanel = {0.36f, 0.29f, 0.2f, 1.f},
      .wallTrim = {0.72f, 0.88f, 0.29f, 1.f},
      .beam = {0.24f, 0.2f, 0.14f, 1.f},
      .lamp = {0.95f, 1.f, 0.7f, 1.f},
      .prop = {0.35f, 0.42f, 0.25f, 1.f},
      .fog = {0.06f, 0.1f, 0.04f, 1.f},
      .ambient = {0.38f, 0.42f, 0.34f, 1.f}}},
    // The mastermind's penthouse: black glass floor with silver lines, dark steel, pale light.
    {"tower",
     {.floor = {0.1f, 0.11f, 0.14f, 1.f},
      .floorPattern = {0.78f, 0.82f, 0.88f, 1.f},
      .pattern = Pattern::Grid,
      .wallPanel = {0.17f, 0.19f, 0.24f, 1.f},
      .wallTrim = {0.78f, 0.82f, 0.88f, 1.f},
      .beam = {0.13f, 0.14f, 0.18f, 1.f},
      .lamp = {0.85f, 0.9f, 1.f, 1.f},
      .prop = {0.4f, 0.44f, 0.52f, 1.f},
      .fog = {0.05f, 0.06f, 0.09f, 1.f},
      .ambient = {0.34f, 0.36f, 0.42f, 1.f}}},
    // The training hall: dark tiles on a bright grid, plain grey panels, cold lights.
    {"tutorial",
     {.floor = {0.2f, 0.55f, 0.75f, 1.f},
      .floorPattern = {0.16f, 0.18f, 0.21f, 1.f},
      .pattern = Pattern::Grid,
      .wallPanel = {0.33f, 0.36f, 0.42f, 1.f},
      .wallTrim = {0.25f, 0.75f, 1.f, 1.f},
      .beam = {0.22f, 0.24f, 0.28f, 1.f},
      .lamp = {0.75f, 0.9f, 1.f, 1.f},
      .prop = {0.4f, 0.44f, 0.5f, 1.f},
      .fog = {0.06f, 0.08f, 0.11f, 1.f}}},
};

}  // namespace

LocationLook LocationLook::For(std::string_view locationId, engine::Color laneFloor,
                               engine::Color laneWall) {
  LocationLook look;
  const auto named = std::find_if(std::begin(kLooks), std::end(kLooks),
                                  [&](const NamedLook& entry) { return entry.id == locationId; });
  if (named != std::end(kLooks)) {
    look = named->look;
  } else if (locationId == "vault") {
    // The bank vault: marble tiles in the lane's own floor colour, steel panels with gold seams,
    // warm light.
    look.floor = laneFloor;
    look.floorPattern = Scaled(laneFloor, 1.15f);
    look.pattern = FloorPattern::Tiles;
    look.wallPanel = {0.25f, 0.26f, 0.3f, 1.f};
    look.wallTrim = {1.f, 0.8f, 0.3f, 1.f};
    look.beam = {0.19f, 0.19f, 0.22f, 1.f};
    look.lamp = {1.f, 0.9f, 0.65f, 1.f};
    look.prop = {0.36f, 0.34f, 0.3f, 1.f};
    look.fog = {0.11f, 0.09f, 0.05f, 1.f};
    look.skyTop = {0.03f, 0.02f, 0.01f, 1.f};
  } else {
    look.floor = laneFloor;
    look.floorPattern = Scaled(laneFloor, 1.6f);
    look.wallPanel = Scaled(laneWall, 1.15f);
    look.wallTrim = {0.9f, 0.9f, 1.f, 1.f};
    look.beam = Scaled(laneWall, 0.6f);
    look.lamp = {1.f, 0.95f, 0.85f, 1.f};
    look.prop = Scaled(laneWall, 0.8f);
    look.fog = {0.07f, 0.08f, 0.13f, 1.f};
  }
  if (look.skyTop.a <= 0.f) look.skyTop = Scaled(look.fog, 0.25f);
  return look;
}

}  // namespace lightfoot
