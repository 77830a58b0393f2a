#include "app/icon/IconShapes.h"

#include <algorithm>
#include <cmath>

namespace lightfoot {

namespace {

engine::Color Rgb(int r, int g, int b, float a = 1.f) {
  return {static_cast<float>(r) / 255.f, static_cast<float>(g) / 255.f,
          static_cast<float>(b) / 255.f, a};
}

}  // namespace

const std::vector<IconShape>& IconShapes() {
  static const std::vector<IconShape> shapes = {
      // The corridor: night blue walls, a darker floor, a lit strip where they meet.
      {{0.f, 0.f}, {1.f, 1.f}, Rgb(20, 26, 51)},
      {{0.f, 0.f}, {1.f, 0.22f}, Rgb(12, 15, 30)},
      {{0.f, 0.22f}, {1.f, 0.235f}, Rgb(70, 110, 190)},
      // The lower laser: glow, then the beam.
      {{0.f, 0.33f}, {1.f, 0.43f}, Rgb(255, 40, 60, 0.3f)},
      {{0.f, 0.365f}, {1.f, 0.395f}, Rgb(255, 70, 80)},
      // The agent: legs tucked in a leap, the suit, the white shirt and tie, the head, the
      // dark glasses.
      {{0.40f, 0.44f}, {0.47f, 0.56f}, Rgb(15, 15, 20)},
      {{0.53f, 0.47f}, {0.62f, 0.56f}, Rgb(15, 15, 20)},
      {{0.38f, 0.55f}, {0.62f, 0.76f}, Rgb(28, 28, 36)},
      {{0.47f, 0.64f}, {0.53f, 0.76f}, Rgb(240, 240, 245)},
      {{0.49f, 0.62f}, {0.51f, 0.73f}, Rgb(200, 30, 45)},
      {{0.30f, 0.70f}, {0.38f, 0.75f}, Rgb(28, 28, 36)},
      {{0.62f, 0.70f}, {0.70f, 0.75f}, Rgb(28, 28, 36)},
      {{0.44f, 0.77f}, {0.56f, 0.90f}, Rgb(233, 190, 150)},
      {{0.43f, 0.87f}, {0.57f, 0.92f}, Rgb(40, 30, 25)},
      {{0.44f, 0.815f}, {0.56f, 0.845f}, Rgb(10, 10, 15)},
      // The upper laser, in front of the agent's arms.
      {{0.f, 0.585f}, {1.f, 0.665f}, Rgb(255, 40, 60, 0.25f)},
      {{0.f, 0.615f}, {1.f, 0.635f}, Rgb(255, 70, 80, 0.9f)},
  };
  return shapes;
}

std::vector<std::uint8_t> DrawIconOnCpu(int size) {
  std::vector<float> rgb(static_cast<std::size_t>(size) * size * 3, 0.f);
  const float pixel = 1.f / static_cast<float>(size);
  for (const IconShape& shape : IconShapes()) {
    for (int row = 0; row < size; ++row) {
      // Row 0 is the top of the picture; the shapes count y from the bottom.
      const float y0 = 1.f - static_cast<float>(row + 1) * pixel;
      const float coverY =
          std::clamp(std::min(shape.max.y, y0 + pixel) - std::max(shape.min.y, y0), 0.f, pixel) /
          pixel;
      if (coverY <= 0.f) continue;
      for (int column = 0; column < size; ++column) {
        const float x0 = static_cast<float>(column) * pixel;
        const float coverX =
            std::clamp(std::min(shape.max.x, x0 + pixel) - std::max(shape.min.x, x0), 0.f, pixel) /
            pixel;
        const float alpha = shape.color.a * coverX * coverY;
        if (alpha <= 0.f) continue;
        float* out = &rgb[(static_cast<std::size_t>(row) * size + column) * 3];
        out[0] += (shape.color.r - out[0]) * alpha;
        out[1] += (shape.color.g - out[1]) * alpha;
        out[2] += (shape.color.b - out[2]) * alpha;
      }
    }
  }
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size) * size * 4, 255);
  for (std::size_t i = 0; i < static_cast<std::size_t>(size) * size; ++i) {
    for (int c = 0; c < 3; ++c) {
      pixels[i * 4 + c] =
          static_cast<std::uint8_t>(std::lround(std::clamp(rgb[i * 3 + c], 0.f, 1.f) * 255.f));
    }
  }
  return pixels;
}

}  // namespace lightfoot
