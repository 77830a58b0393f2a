#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

class Font;

// Where the glyphs of a Text stand inside a rectangle (reference units): wrapped greedily at
// spaces ("\n" always breaks), aligned as the text says, shrunk to fit when it has a
// `minFontSize`. The renderer draws exactly this, and layout checks measure it.
struct TextLayout {
  struct Glyph {
    const Font* font = nullptr;
    std::uint32_t codePoint = 0;
    glm::vec2 pen{0.f};  // on the baseline, where the glyph's origin stands
    float size = 0.f;    // the size the glyph is drawn at (icons are drawn a little smaller)
    bool icon = false;
  };
  std::vector<Glyph> glyphs;  // spaces left out
  float fontSize = 0.f;       // the size used, after any fitting
  int lineCount = 0;
  float widestLine = 0.f;
  float blockHeight = 0.f;
  // Every line within the rectangle's width and all lines within its height.
  bool fits = true;
  // The union of the glyphs' ink; `hasInk` false for a blank text.
  UiRect ink;
  bool hasInk = false;
};

// Lays out `caption` with the style of `text` (its font, size, alignment, spacing, fitting)
// inside `rect`. The overload without a caption lays out the text's own.
TextLayout LayOutText(const Text& text, std::string_view caption, const UiRect& rect);
inline TextLayout LayOutText(const Text& text, const UiRect& rect) {
  return LayOutText(text, text.text, rect);
}

}  // namespace engine
