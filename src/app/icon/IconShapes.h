#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/Color.h"

namespace lightfoot {

// The game's icon as a list of rectangles in the unit square (origin bottom-left), drawn in
// order, each over the ones before it: a corridor at night, two red laser beams with their glow,
// and the agent leaping between them. Both ways of drawing it use this one list: the game's
// renderer (IconMaker's window) and the CPU drawing below, for machines with no display at all.
struct IconShape {
  glm::vec2 min{0.f};
  glm::vec2 max{1.f};
  engine::Color color;  // alpha below 1 blends over what lies under it
};

const std::vector<IconShape>& IconShapes();

// Draws the shapes on the CPU into `size` x `size` RGBA pixels, rows top to bottom (as PNG
// files store them), each pixel covered by a shape blended by the share of it the shape covers.
std::vector<std::uint8_t> DrawIconOnCpu(int size);

}  // namespace lightfoot
