/*
 * Reads a font file into memory and measures or bakes its glyphs through stb_truetype. Load builds
 * the buffer and the stb info in locals and stores them only once the checks have passed, so a
 * failed load leaves an already loaded font usable. The measuring methods go through MetricsOf,
 * whose cache is filled from const methods, while RenderSdf bakes a new bitmap at each call.
 * Before a successful load the metrics are zero and RenderSdf returns an empty result.
 */
#include "engine/ui/Font.h"

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include "engine/AtomicFile.h"

namespace engine {

struct Font::Info {
  stbtt_fontinfo font;
};

// Defined here, where Info is complete, because destroying the unique_ptr to it needs the full
// type.
Font::Font() = default;
Font::~Font() = default;

bool Font::Load(const std::string& path, std::string* error) {
  std::string bytes;
  std::string why;
  if (!ReadWholeFile(path, &bytes, &why, 64u * 1024 * 1024) || bytes.empty()) {
    if (error) *error = "cannot read font " + path + (why.empty() ? "" : ": " + why);
    return false;
  }
  std::vector<unsigned char> data(bytes.begin(), bytes.end());
  auto info = std::make_unique<Info>();
  const int offset = stbtt_GetFontOffsetForIndex(data.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&info->font, data.data(), offset)) {
    if (error) *error = "not a TrueType or OpenType font: " + path;
    return false;
  }
  // stb's distance fields follow lines and quadratic curves only; the cubic curves of CFF
  // outlines would come out broken.
  if (info->font.cff.size > 0) {
    if (error) *error = "CFF outlines cannot be drawn as distance fields: " + path;
    return false;
  }
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info->font, &ascent, &descent, &gap);
  // The descent is normally negative, so the subtraction adds up the full height: 1900 and -500
  // give 2400, and ascent_ becomes about 0.79 and descent_ about -0.21. Zero here would break the
  // division below.
  if (ascent - descent <= 0) {
    if (error) *error = "font has no height: " + path;
    return false;
  }
  // stb keeps pointers into the data: move the buffer, never copy it, once the info is made.
  data_ = std::move(data);
  info_ = std::move(info);
  path_ = path;
  unitScale_ = 1.f / static_cast<float>(ascent - descent);
  ascent_ = static_cast<float>(ascent) * unitScale_;
  descent_ = static_cast<float>(descent) * unitScale_;
  lineGap_ = static_cast<float>(gap) * unitScale_;
  // Entries cached before this load, even the zero ones from an empty font, do not belong to the
  // new file.
  metrics_.clear();
  return true;
}

// A code point the font lacks is cached too, with glyph 0 and that glyph's advance but no ink. The
// returned reference survives later insertions into the map, until Load clears it.
const Font::Metrics& Font::MetricsOf(std::uint32_t codePoint) const {
  const auto found = metrics_.find(codePoint);
  if (found != metrics_.end()) return found->second;
  Metrics metrics;
  if (info_) {
    const stbtt_fontinfo& font = info_->font;
    metrics.glyph = stbtt_FindGlyphIndex(&font, static_cast<int>(codePoint));
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&font, metrics.glyph, &advance, &bearing);
    metrics.advance = static_cast<float>(advance) * unitScale_;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (metrics.glyph && stbtt_GetGlyphBox(&font, metrics.glyph, &x0, &y0, &x1, &y1)) {
      metrics.ink = {{static_cast<float>(x0) * unitScale_, static_cast<float>(y0) * unitScale_},
                     {static_cast<float>(x1) * unitScale_, static_cast<float>(y1) * unitScale_}};
    }
  }
  return metrics_.emplace(codePoint, metrics).first->second;
}

bool Font::Has(std::uint32_t codePoint) const { return info_ && MetricsOf(codePoint).glyph != 0; }

float Font::Advance(std::uint32_t codePoint) const { return MetricsOf(codePoint).advance; }

Font::Box Font::InkBox(std::uint32_t codePoint) const { return MetricsOf(codePoint).ink; }

float Font::Kerning(std::uint32_t left, std::uint32_t right) const {
  if (!info_) return 0.f;
  const int a = MetricsOf(left).glyph, b = MetricsOf(right).glyph;
  if (!a || !b) return 0.f;
  return static_cast<float>(stbtt_GetGlyphKernAdvance(&info_->font, a, b)) * unitScale_;
}

Font::Sdf Font::RenderSdf(std::uint32_t codePoint, float pixelSize) const {
  Sdf sdf;
  if (!info_) return sdf;
  const Metrics& metrics = MetricsOf(codePoint);
  if (!metrics.glyph || metrics.ink.Empty()) return sdf;
  int width = 0, height = 0, x = 0, y = 0;
  unsigned char* pixels =
      stbtt_GetGlyphSDF(&info_->font, pixelSize * unitScale_, metrics.glyph, kSdfPadding, kSdfEdge,
                        kSdfSlope, &width, &height, &x, &y);
  if (!pixels) return sdf;
  sdf.width = width;
  sdf.height = height;
  sdf.offset = {static_cast<float>(x), static_cast<float>(y)};
  // Copied out so that stb's own buffer can be freed at once.
  sdf.pixels.assign(pixels, pixels + static_cast<size_t>(width) * static_cast<size_t>(height));
  stbtt_FreeSDF(pixels, nullptr);
  return sdf;
}

std::vector<std::uint32_t> Font::Decode(std::string_view utf8) {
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
    bool broken = extra < 0 || i + static_cast<size_t>(extra) >= size;
    // The mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for one, two or three extra
    // bytes. E2 82 AC starts as 0x2, becomes 0x82 and ends as 0x20AC.
    std::uint32_t code = extra <= 0 ? lead : lead & (0x3Fu >> extra);
    for (int k = 1; !broken && k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(utf8[i + static_cast<size_t>(k)]);
      broken = (next & 0xC0) != 0x80;
      code = (code << 6) | (next & 0x3Fu);
    }
    if (broken) {
      out.push_back(0xFFFD);
      // Only one byte is skipped, so a good character right after the damage survives: C3 41 gives
      // U+FFFD and then 'A'.
      ++i;
      continue;
    }
    out.push_back(code);
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

}  // namespace engine
