/*
 * Turns a caption into positioned glyphs. Measure decodes it once into items whose widths are for
 * a size of 1, so trying another size only means calling Wrap with a limit divided by that size.
 * LayOutText first settles the size, by bisection through FitsAt if shrinking is allowed, then
 * wraps a last time and walks the lines with a pen. Wrap and that walk must treat spaces and
 * kerning alike, or the aligned widths would not match the glyphs placed.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>

#include <glm/common.hpp>

#include "engine/ui/Font.h"
#include "engine/ui/Fonts.h"

namespace engine {

namespace {

constexpr float kIconScale = 0.8f;   // of the text's size: icons stand about a capital's height
constexpr float kFitEpsilon = 0.5f;  // reference units a line may pass its box by (rounding)
constexpr int kFitSteps = 8;         // halvings of the size range when shrinking to fit

// One code point of the caption, measured at a size of 1.
struct Item {
  enum class Kind { Glyph, Space, Break } kind = Kind::Glyph;
  Fonts::Resolved resolved;
  float advance = 0.f;  // including the figure width of tabular digits
  float shift = 0.f;    // where the glyph stands inside its advance (tabular digits are centred)
  float kern = 0.f;     // against the previous glyph of its word
  bool icon = false;
};

struct Line {
  size_t begin = 0, end = 0;  // items, spaces between words included
  float width = 0.f;          // at a size of 1
};

// The widest of the ten digits, used as the common advance for tabular figures.
float FigureAdvance(const Font& font) {
  float widest = 0.f;
  for (std::uint32_t digit = '0'; digit <= '9'; ++digit)
    widest = std::max(widest, font.Advance(digit));
  return widest;
}

// Height of a capital above the baseline at a size of 1, taken from the ink of 'H'. A font with no
// ink for it gets 70 % of its ascent instead.
float CapHeight(const Font& font) {
  const Font::Box box = font.InkBox('H');
  return box.Empty() ? font.Ascent() * 0.7f : box.max.y;
}

std::vector<Item> Measure(const Text& text, std::string_view caption) {
  std::vector<Item> items;
  const std::vector<std::uint32_t> codePoints = Font::Decode(caption);
  items.reserve(codePoints.size());
  const Font* face = Fonts::Of(text.face);
  const float figure = text.tabularFigures && face ? FigureAdvance(*face) : 0.f;
  for (std::uint32_t c : codePoints) {
    Item item;
    if (c == '\n') {
      item.kind = Item::Kind::Break;
    } else if (c == ' ') {
      item.kind = Item::Kind::Space;
      item.advance = face ? face->Advance(' ') : 0.f;
    } else {
      item.resolved = Fonts::Resolve(text.face, c);
      // A code point that no font resolves leaves no item, so it takes no width and its neighbours
      // count as adjacent for kerning.
      if (!item.resolved.font) continue;
      item.icon = Fonts::IsIcon(item.resolved.codePoint);
      // The icon scale is already inside the advance, so the pen later moves by advance times the
      // text's size, not times the glyph's smaller size.
      const float own =
          item.resolved.font->Advance(item.resolved.codePoint) * (item.icon ? kIconScale : 1.f);
      item.advance = own;
      if (figure > 0.f && c >= '0' && c <= '9') {
        item.advance = figure;
        // Half the spare width goes on each side: a digit 0.4 wide in a figure width of 0.6 is
        // shifted by 0.1.
        item.shift = (figure - own) * 0.5f;
      }
      // Kerning pairs exist only within one font, so a change of font, an icon, a space or a break
      // leaves it at 0.
      if (!items.empty() && items.back().kind == Item::Kind::Glyph && !item.icon &&
          !items.back().icon && items.back().resolved.font == item.resolved.font) {
        item.kern =
            item.resolved.font->Kerning(items.back().resolved.codePoint, item.resolved.codePoint);
      }
    }
    items.push_back(item);
  }
  return items;
}

// Greedy wrapping at spaces within `limit` (at a size of 1); runs of spaces count as one, and a
// word wider than the limit stands alone on its line.
std::vector<Line> Wrap(const std::vector<Item>& items, float limit) {
  std::vector<Line> lines;
  Line line;
  float pendingSpace = 0.f;  // the space before the next word on this line
  size_t i = 0;
  while (i < items.size()) {
    const Item& item = items[i];
    if (item.kind == Item::Kind::Break) {
      // The break itself belongs to neither line. Two breaks in a row give an empty line, and a
      // break at the end of the caption leaves a last empty one.
      line.end = i;
      lines.push_back(line);
      line = Line{i + 1, i + 1, 0.f};
      pendingSpace = 0.f;
      ++i;
      continue;
    }
    if (item.kind == Item::Kind::Space) {
      // Spaces before the first word of a line are ignored. Later ones wait here and count only if
      // another word joins the line, so trailing spaces never widen it.
      if (line.width > 0.f) pendingSpace = std::max(pendingSpace, item.advance);
      ++i;
      continue;
    }
    size_t end = i;
    float width = 0.f;
    while (end < items.size() && items[end].kind == Item::Kind::Glyph) {
      width += items[end].advance + (end > i ? items[end].kern : 0.f);
      ++end;
    }
    // The width test keeps an overlong first word from leaving an empty line before it. With a
    // limit of 10, a line of 6, a space of 0.3 and a word of 4 make 10.3, so the word moves down.
    if (line.width > 0.f && line.width + pendingSpace + width > limit) {
      lines.push_back(line);
      line = Line{i, end, width};
    } else {
      // Skips leading spaces by starting the line at its first word.
      if (line.width <= 0.f) line.begin = i;
      line.width += (line.width > 0.f ? pendingSpace : 0.f) + width;
      line.end = end;
    }
    pendingSpace = 0.f;
    i = end;
  }
  // Pushed even when empty, so there is at least one line, also for an empty caption.
  lines.push_back(line);
  return lines;
}

float LineHeightOf(const Text& text, float size) {
  const Font* face = Fonts::Of(text.face);
  return (1.f + (face ? face->LineGap() : 0.f)) * text.lineSpacing * size;
}

// Needs a size above 0, as the box width is divided by it. A word too wide for the box is not
// split by Wrap, so it shows up here as a line that fails the width test.
bool FitsAt(const Text& text, const std::vector<Item>& items, const UiRect& rect, float size) {
  const glm::vec2 box = rect.Size();
  const std::vector<Line> lines = Wrap(items, box.x / size);
  float widest = 0.f;
  for (const Line& line : lines) widest = std::max(widest, line.width);
  return widest * size <= box.x + kFitEpsilon &&
         static_cast<float>(lines.size()) * LineHeightOf(text, size) <= box.y + kFitEpsilon;
}

}  // namespace

TextLayout LayOutText(const Text& text, std::string_view caption, const UiRect& rect) {
  TextLayout layout;
  const std::vector<Item> items = Measure(text, caption);
  float size = std::max(text.fontSize, 0.f);
  // Bisects between the minimum and the wanted size, which has just failed. From 48 down to 24,
  // eight halvings leave a gap of about 0.09.
  if (text.minFontSize > 0.f && text.minFontSize < size && !FitsAt(text, items, rect, size)) {
    float low = text.minFontSize, high = size;
    for (int step = 0; step < kFitSteps; ++step) {
      const float middle = (low + high) * 0.5f;
      (FitsAt(text, items, rect, middle) ? low : high) = middle;
    }
    // The low end is either a size that passed or the untested minimum. If even the minimum is too
    // large it is still used, and `fits` comes out false below.
    size = low;
  }
  layout.fontSize = size;
  // Leaves before the division by size; the layout then has no glyphs and no lines.
  if (size <= 0.f) return layout;

  const glm::vec2 box = rect.Size();
  const std::vector<Line> lines = Wrap(items, box.x / size);
  const float lineHeight = LineHeightOf(text, size);
  layout.lineCount = static_cast<int>(lines.size());
  layout.blockHeight = lineHeight * static_cast<float>(lines.size());
  for (const Line& line : lines) layout.widestLine = std::max(layout.widestLine, line.width * size);
  layout.fits =
      layout.widestLine <= box.x + kFitEpsilon && layout.blockHeight <= box.y + kFitEpsilon;

  const Font* face = Fonts::Of(text.face);
  const Font* icons = Fonts::Icons();
  const float ascent = face ? face->Ascent() : 0.8f;
  const float capHeight = face ? CapHeight(*face) : 0.7f;
  const float iconMiddle = icons ? (icons->Ascent() + icons->Descent()) * 0.5f : 0.f;
  const int align = static_cast<int>(text.alignment);
  // Relies on the enumerators standing in rows of three: MiddleRight is 5, which gives row 1 and
  // column 2.
  const int row = align / 3, column = align % 3;  // row 0 upper, 1 middle, 2 lower
  float top = rect.max.y;
  if (row == 1) top = rect.Center().y + layout.blockHeight * 0.5f;
  if (row == 2) top = rect.min.y + layout.blockHeight;
  for (size_t l = 0; l < lines.size(); ++l) {
    const Line& line = lines[l];
    const float width = line.width * size;
    float pen = rect.min.x;
    if (column == 1) pen = (rect.min.x + rect.max.x - width) * 0.5f;
    if (column == 2) pen = rect.max.x - width;
    // The y axis points up, so the first baseline lies one ascent below the block's top and each
    // further line is subtracted.
    const float baseline = top - ascent * size - lineHeight * static_cast<float>(l);
    bool wordStart = true;
    for (size_t i = line.begin; i < line.end; ++i) {
      const Item& item = items[i];
      if (item.kind != Item::Kind::Glyph) {
        // Runs of spaces inside a line count as one.
        if (!wordStart) pen += item.advance * size;
        wordStart = true;
        continue;
      }
      if (!wordStart) pen += item.kern * size;
      wordStart = false;
      TextLayout::Glyph glyph;
      glyph.font = item.resolved.font;
      glyph.codePoint = item.resolved.codePoint;
      glyph.icon = item.icon;
      glyph.size = item.icon ? size * kIconScale : size;
      glyph.pen = {pen + item.shift * size, baseline};
      // Icons stand centred on the capitals of the text around them.
      if (item.icon) glyph.pen.y += (capHeight * 0.5f) * size - iconMiddle * glyph.size;
      const Font::Box ink = glyph.font->InkBox(glyph.codePoint);
      if (!ink.Empty()) {
        const UiRect placed{glyph.pen + ink.min * glyph.size, glyph.pen + ink.max * glyph.size};
        if (!layout.hasInk) {
          layout.ink = placed;
          layout.hasInk = true;
        } else {
          layout.ink.min = glm::min(layout.ink.min, placed.min);
          layout.ink.max = glm::max(layout.ink.max, placed.max);
        }
      }
      layout.glyphs.push_back(glyph);
      pen += item.advance * size;
    }
  }
  return layout;
}

}  // namespace engine
