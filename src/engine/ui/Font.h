#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

// One TrueType font file (quadratic outlines; CFF fonts are refused), read with stb_truetype.
// Metrics are for a font size of 1, where the size is the distance from the lowest descender to the
// highest ascender (so a text's `fontSize` is its line's height without the gap); callers multiply
// by the size they draw. Glyph bitmaps are made on request as signed distance fields, which the
// renderer scales to any size and draws with an outline and a soft shadow. Used on the main thread
// only (the metrics are cached as they are asked for).
class Font {
 public:
  Font();
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // Reads the file; false (with a reason) when it cannot be read or is not a TrueType font.
  bool Load(const std::string& path, std::string* error);
  bool Loaded() const { return !data_.empty(); }
  const std::string& Path() const { return path_; }

  bool Has(std::uint32_t codePoint) const;
  float Ascent() const { return ascent_; }
  float Descent() const { return descent_; }  // negative
  float LineGap() const { return lineGap_; }
  float Advance(std::uint32_t codePoint) const;
  float Kerning(std::uint32_t left, std::uint32_t right) const;

  // The glyph's ink relative to the pen on the baseline, y up (empty for a space).
  struct Box {
    glm::vec2 min{0.f};
    glm::vec2 max{0.f};
    bool Empty() const { return max.x <= min.x || max.y <= min.y; }
  };
  Box InkBox(std::uint32_t codePoint) const;

  // A glyph as a signed distance field baked at `pixelSize`: `kSdfEdge` on the outline, rising
  // inwards and falling outwards by `kSdfSlope` per pixel, with `kSdfPadding` pixels around the
  // ink. `offset` places the bitmap's top-left corner relative to the pen, in baked pixels with
  // y down, as stb gives it.
  static constexpr int kSdfPadding = 10;
  static constexpr std::uint8_t kSdfEdge = 128;
  static constexpr float kSdfSlope = 12.f;
  struct Sdf {
    int width = 0, height = 0;
    glm::vec2 offset{0.f};
    std::vector<std::uint8_t> pixels;
  };
  Sdf RenderSdf(std::uint32_t codePoint, float pixelSize) const;

  // Decodes UTF-8, replacing broken sequences with U+FFFD.
  static std::vector<std::uint32_t> Decode(std::string_view utf8);

 private:
  struct Info;
  struct Metrics {
    int glyph = 0;
    float advance = 0.f;
    Box ink;
  };
  const Metrics& MetricsOf(std::uint32_t codePoint) const;

  std::string path_;
  std::vector<unsigned char> data_;
  std::unique_ptr<Info> info_;
  float unitScale_ = 0.f;  // font units to a size of 1
  float ascent_ = 0.f, descent_ = 0.f, lineGap_ = 0.f;
  mutable std::unordered_map<std::uint32_t, Metrics> metrics_;
};

}  // namespace engine
