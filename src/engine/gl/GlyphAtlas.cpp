/*
 * Bakes glyphs on demand and packs them into one texture, left to right on shelves stacked
 * downwards. Init must run first, since without a texture Get finds nothing and returns null. Once
 * a glyph finds no room, Get serves only those already stored until EndFrame empties the map and
 * the packing restarts at the top-left corner.
 */
#include "engine/gl/GlyphAtlas.h"

#include <vector>

#include "engine/ui/Font.h"

namespace engine {

namespace {
constexpr int kGap = 1;  // texels between glyphs, so filtering never reads a neighbour
}

GlyphAtlas::~GlyphAtlas() {
  if (texture_) glDeleteTextures(1, &texture_);
}

void GlyphAtlas::Init() {
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  // Far outside every glyph: the distance field's lowest value.
  const std::vector<std::uint8_t> blank(static_cast<size_t>(kWidth) * kHeight, 0);
  // Rows are tightly packed bytes; under GL's default alignment of 4, a 30-texel row would be read
  // as 32.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kWidth, kHeight, 0, GL_RED, GL_UNSIGNED_BYTE, blank.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void GlyphAtlas::Clear() {
  entries_.clear();
  shelfX_ = shelfY_ = shelfHeight_ = 0;
  full_ = false;
}

void GlyphAtlas::EndFrame() {
  // Waiting until here keeps texels and Entry pointers handed out earlier in the frame valid.
  if (full_) Clear();
}

const GlyphAtlas::Entry* GlyphAtlas::Get(const Font& font, std::uint32_t codePoint) {
  const Key key{&font, codePoint};
  if (const auto found = entries_.find(key); found != entries_.end()) return &found->second;
  if (full_ || !texture_) return nullptr;
  const Font::Sdf sdf = font.RenderSdf(codePoint, kBakeSize);
  Entry entry;
  if (sdf.width > 0 && sdf.height > 0) {
    // With shelfX_ 1000, shelfY_ 0 and shelfHeight_ 40, a glyph 30 wide would end at 1030, past
    // 1024, so it starts a new shelf at x 0, y 41.
    if (shelfX_ + sdf.width > kWidth) {
      shelfX_ = 0;
      shelfY_ += shelfHeight_ + kGap;
      shelfHeight_ = 0;
    }
    if (sdf.width > kWidth || shelfY_ + sdf.height > kHeight) {
      full_ = true;
      return nullptr;
    }
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, shelfX_, shelfY_, sdf.width, sdf.height, GL_RED,
                    GL_UNSIGNED_BYTE, sdf.pixels.data());
    const glm::vec2 texel{1.f / static_cast<float>(kWidth), 1.f / static_cast<float>(kHeight)};
    entry.uvMin = glm::vec2{static_cast<float>(shelfX_), static_cast<float>(shelfY_)} * texel;
    entry.uvMax = glm::vec2{static_cast<float>(shelfX_ + sdf.width),
                            static_cast<float>(shelfY_ + sdf.height)} *
                  texel;
    entry.offset = sdf.offset;
    entry.size = {static_cast<float>(sdf.width), static_cast<float>(sdf.height)};
    entry.empty = false;
    shelfX_ += sdf.width + kGap;
    if (sdf.height > shelfHeight_) shelfHeight_ = sdf.height;
  }
  // Inkless glyphs are stored too, still marked empty, so they aren't rendered again on each
  // request.
  return &entries_.emplace(key, entry).first->second;
}

}  // namespace engine
