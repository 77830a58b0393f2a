#pragma once

#include <string_view>

#include "engine/Color.h"

namespace lightfoot {

// The colours of one location's corridor: floor and its pattern, wall panels and their trim,
// ceiling beams and lights, props, and the fog and sky that suit them. Locations are looked up by
// id; an unknown location gets a neutral palette built around its lane's own floor and wall.
struct LocationLook {
  enum class FloorPattern { Tiles, Stripes, Grid };

  engine::Color floor;
  engine::Color floorPattern;
  FloorPattern pattern = FloorPattern::Tiles;
  engine::Color wallPanel;
  engine::Color wallTrim;  // glowing strips along the panels
  engine::Color beam;      // ceiling beams across the corridor
  engine::Color lamp;      // the lights under the beams
  engine::Color prop;      // pipes and boxes along the walls
  engine::Color fog;       // also the sky at the horizon, where the corridor fades into it
  engine::Color skyTop{};  // the sky at the top of the view (near black, a shade of the accent)
  float fogStart = 26.f;
  float fogEnd = 90.f;
  engine::Color ambient{0.38f, 0.4f, 0.48f, 1.f};

  // The look of a location by id ("city", "lab", "tutorial", ...); `laneFloor` and `laneWall`
  // are the lane template's own colours, used for unknown ids. A palette that sets no sky top
  // gets a dark shade of its fog.
  static LocationLook For(std::string_view locationId, engine::Color laneFloor,
                          engine::Color laneWall);
};

}  // namespace lightfoot
