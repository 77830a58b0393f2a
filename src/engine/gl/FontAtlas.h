#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A font baked into one single-channel picture with stb_truetype: printable ASCII and Latin-1 at
// `kBakeHeight` pixels. Layout works in baked pixels; callers scale to the size they draw.
class FontAtlas {
 public:
  static constexpr float kBakeHeight = 64.f;
  static constexpr int kWidth = 1024;
  static constexpr int kHeight = 1024;

  struct Glyph {
    float x0, y0, x1, y1;  // quad relative to the pen on the baseline, y down
    float s0, t0, s1, t1;  // atlas coordinates
    float advance;
  };

  // Bakes the TrueType file; false (with a reason) when it cannot be read or baked.
  bool Load(const std::string& path, std::string* error);
  bool Loaded() const { return !pixels_.empty(); }
  const std::vector<std::uint8_t>& Pixels() const { return pixels_; }

  // The glyph of a code point ('?' for those not baked).
  const Glyph& Get(std::uint32_t codePoint) const;
  float Ascent() const { return ascent_; }
  float Descent() const { return descent_; }  // negative
  float LineHeight() const { return ascent_ - descent_ + lineGap_; }
  float Measure(std::string_view utf8) const;

  // Decodes UTF-8, replacing broken sequences with U+FFFD (drawn as '?').
  static std::vector<std::uint32_t> Decode(std::string_view utf8);

 private:
  std::vector<std::uint8_t> pixels_;
  std::vector<Glyph> glyphs_;  // 32..255; index codePoint - 32
  float ascent_ = 0.f, descent_ = 0.f, lineGap_ = 0.f;
};

}  // namespace engine
