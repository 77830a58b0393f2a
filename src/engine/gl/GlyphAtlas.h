#pragma once

#include <cstdint>
#include <unordered_map>

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
#include <glm/vec2.hpp>

namespace engine {

class Font;

// The glyphs the UI draws, as signed distance fields in one single-channel texture. A glyph is
// made (Font::RenderSdf at `kBakeSize`) and uploaded the first time it is drawn, so a language
// or a face costs only the letters on screen. Glyphs stand on shelves; when the texture is full
// the glyph is left out of that frame and the atlas starts afresh with the next one. Needs a
// current GL context.
class GlyphAtlas {
 public:
  static constexpr int kWidth = 1024;
  static constexpr int kHeight = 1024;
  static constexpr float kBakeSize = 40.f;

  struct Entry {
    glm::vec2 uvMin{0.f}, uvMax{0.f};  // top-left and bottom-right texel corners
    glm::vec2 offset{0.f};             // bitmap's top-left from the pen, baked pixels, y down
    glm::vec2 size{0.f};               // baked pixels
    bool empty = true;                 // nothing to draw (a space, a glyph without ink)
  };

  GlyphAtlas() = default;
  ~GlyphAtlas();
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;

  void Init();
  GLuint Texture() const { return texture_; }
  // The glyph, made now when it is new; nullptr when the texture has no room for it.
  const Entry* Get(const Font& font, std::uint32_t codePoint);
  // Starts afresh if a glyph found no room since the last call (once per frame).
  void EndFrame();
  size_t GlyphCount() const { return entries_.size(); }

 private:
  struct Key {
    const Font* font;
    std::uint32_t codePoint;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& key) const {
      return std::hash<const void*>()(key.font) ^
             (static_cast<size_t>(key.codePoint) * 0x9E3779B1u);
    }
  };
  void Clear();

  GLuint texture_ = 0;
  std::unordered_map<Key, Entry, KeyHash> entries_;
  int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
  bool full_ = false;
};

}  // namespace engine
