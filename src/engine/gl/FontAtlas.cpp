/*
 * Bakes one TrueType font into a single-channel atlas and answers layout questions from the
 * result. Load fills the pixels, the glyph table and the line metrics; Get and Measure then just
 * read them, so a successful Load has to come first. Text goes through Decode into code points,
 * and Get turns a code point into its glyph.
 */
#include "engine/gl/FontAtlas.h"

#include <string>
#include <vector>

#define STB_TRUETYPE_IMPLEMENTATION
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>
#include <stb/stb_truetype.h>

#include "engine/AtomicFile.h"

namespace engine {

bool FontAtlas::Load(const std::string& path, std::string* error) {
  std::string bytes;
  std::string why;
  if (!ReadWholeFile(path, &bytes, &why, 64u * 1024 * 1024) || bytes.empty()) {
    if (error) *error = "cannot read font " + path + (why.empty() ? "" : ": " + why);
    return false;
  }
  std::vector<unsigned char> data(bytes.begin(), bytes.end());
  stbtt_fontinfo info;
  if (!stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0))) {
    if (error) *error = "not a TrueType font: " + path;
    return false;
  }
  // Font units times this scale are baked pixels; the scale makes ascent minus descent come to
  // kBakeHeight.
  const float scale = stbtt_ScaleForPixelHeight(&info, kBakeHeight);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  ascent_ = static_cast<float>(ascent) * scale;
  descent_ = static_cast<float>(descent) * scale;
  lineGap_ = static_cast<float>(gap) * scale;

  std::vector<std::uint8_t> pixels(static_cast<size_t>(kWidth) * kHeight);
  std::vector<stbtt_packedchar> packed(224);
  stbtt_pack_context pack;
  if (!stbtt_PackBegin(&pack, pixels.data(), kWidth, kHeight, 0, 1, nullptr)) {
    if (error) *error = "cannot pack font";
    return false;
  }
  stbtt_PackSetOversampling(&pack, 1, 1);
  const bool ok = stbtt_PackFontRange(&pack, data.data(), 0, kBakeHeight, 32, 224, packed.data());
  stbtt_PackEnd(&pack);
  if (!ok) {
    if (error) *error = "font does not fit its atlas";
    return false;
  }
  glyphs_.resize(224);
  for (int i = 0; i < 224; ++i) {
    // The pen restarts at 0 for each glyph, so the x that stb leaves behind is the glyph's
    // advance.
    float x = 0.f, y = 0.f;
    stbtt_aligned_quad quad;
    stbtt_GetPackedQuad(packed.data(), kWidth, kHeight, i, &x, &y, &quad, 0);
    glyphs_[static_cast<size_t>(i)] = {quad.x0, quad.y0, quad.x1, quad.y1, quad.s0,
                                       quad.t0, quad.s1, quad.t1, x};
  }
  // Loaded tests the pixels alone, so they are stored last, after the steps that can fail.
  pixels_ = std::move(pixels);
  return true;
}

const FontAtlas::Glyph& FontAtlas::Get(std::uint32_t codePoint) const {
  // Control codes and U+FFFD end up as '?', which is 63 and so index 31.
  if (codePoint < 32 || codePoint > 255 || (codePoint >= 127 && codePoint < 160)) codePoint = '?';
  return glyphs_[codePoint - 32];
}

float FontAtlas::Measure(std::string_view utf8) const {
  float width = 0.f;
  for (std::uint32_t c : Decode(utf8)) width += Get(c).advance;
  return width;
}

std::vector<std::uint32_t> FontAtlas::Decode(std::string_view utf8) {
  std::vector<std::uint32_t> out;
  out.reserve(utf8.size());
  const size_t size = utf8.size();
  for (size_t i = 0; i < size;) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const int extra = lead < 0x80             ? 0
                      : (lead & 0xE0) == 0xC0 ? 1
                      : (lead & 0xF0) == 0xE0 ? 2
                      : (lead & 0xF8) == 0xF0 ? 3
                                              : -1;
    // The last continuation byte must lie inside the text: a two-byte lead at index 4 of 5 bytes
    // is broken.
    bool broken = extra < 0 || i + static_cast<size_t>(extra) >= size;
    // The mask keeps the lead's payload bits. For C3 A9, 0xC3 & 0x1F is 3, and (3 << 6) | 0x29
    // gives 0xE9.
    std::uint32_t code = extra <= 0 ? lead : lead & (0x3Fu >> extra);
    for (int k = 1; !broken && k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(utf8[i + static_cast<size_t>(k)]);
      broken = (next & 0xC0) != 0x80;
      code = (code << 6) | (next & 0x3Fu);
    }
    if (broken) {
      out.push_back(0xFFFD);
      // Skipping one byte, not the whole sequence, keeps a valid character that follows a cut-off
      // one.
      ++i;
      continue;
    }
    out.push_back(code);
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

}  // namespace engine
