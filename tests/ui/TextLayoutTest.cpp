#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/Font.h"
#include "engine/ui/Fonts.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"

namespace {

using engine::Font;
using engine::Fonts;
using engine::Text;
using engine::TextLayout;
using engine::UiRect;

TEST(FontTest, DecodesUtf8AndMarksBrokenBytes) {
  struct Case {
    std::string text;
    std::vector<std::uint32_t> expected;
  };
  const Case cases[] = {
      {"LVL 3", {'L', 'V', 'L', ' ', '3'}},
      {"caf\xC3\xA9", {'c', 'a', 'f', 0xE9}},
      {"\xE2\x82\xAC!", {0x20AC, '!'}},
      {"\xD0\x96", {0x416}},                          // Cyrillic Zhe
      {"\xEF\x85\xB8", {0xF178}},                     // an icon of the private-use area
      {"a\xC3", {'a', 0xFFFD}},                       // cut short at the end
      {"\xE2\x28\xA1z", {0xFFFD, '(', 0xFFFD, 'z'}},  // a bad continuation byte
      {"\xFF", {0xFFFD}},
  };
  for (const Case& c : cases) EXPECT_EQ(Font::Decode(c.text), c.expected) << c.text;
}

TEST(FontTest, ReadsMetricsAndRefusesWhatIsNoFont) {
  Font font;
  std::string error;
  ASSERT_TRUE(font.Load(Fonts::kDisplayFile, &error)) << error;
  // A size of 1 is the distance from the lowest descender to the highest ascender.
  EXPECT_NEAR(font.Ascent() - font.Descent(), 1.f, 1e-5f);
  EXPECT_GT(font.Advance('W'), font.Advance('i'));
  const Font::Box h = font.InkBox('H');
  EXPECT_GT(h.max.y, 0.4f);
  EXPECT_LT(h.max.y, font.Ascent());
  EXPECT_TRUE(font.InkBox(' ').Empty());
  const Font::Sdf sdf = font.RenderSdf('O', 40.f);
  ASSERT_GT(sdf.width, 2 * Font::kSdfPadding);
  // The middle of the ring is outside the letter, the ring inside.
  const auto at = [&](int x, int y) {
    return sdf
        .pixels[static_cast<size_t>(y) * static_cast<size_t>(sdf.width) + static_cast<size_t>(x)];
  };
  EXPECT_LT(at(sdf.width / 2, sdf.height / 2), Font::kSdfEdge);
  EXPECT_EQ(at(0, 0), 0);

  EXPECT_FALSE(Font().Load("/no/such/font.ttf", &error));
  EXPECT_NE(error.find("/no/such/font.ttf"), std::string::npos);
  EXPECT_FALSE(Font().Load(LF_TEST_FIXTURES "/../CMakeLists.txt", &error));
  // Cubic outlines would make broken distance fields.
  if (std::ifstream("/usr/share/fonts/opentype/inter/Inter-Medium.otf")) {
    EXPECT_FALSE(Font().Load("/usr/share/fonts/opentype/inter/Inter-Medium.otf", &error));
    EXPECT_NE(error.find("CFF"), std::string::npos);
  }
}

TEST(FontsTest, EveryFaceCoversLatinCyrillicAndTheIcons) {
  ASSERT_NE(Fonts::Of(Text::Face::Body), nullptr);
  ASSERT_NE(Fonts::Of(Text::Face::Display), nullptr);
  ASSERT_NE(Fonts::Icons(), nullptr);
  EXPECT_NE(Fonts::Of(Text::Face::Body), Fonts::Of(Text::Face::Display));
  // Letters of the six languages the game is written for, in both faces.
  const std::u32string letters = U"AZaz09ÄÖÜßÉÈÇÑÃÕÁÍÓÚàçéñõœАЯаяЁёЖжЩщ—…«»";
  for (Text::Face face : {Text::Face::Body, Text::Face::Display}) {
    for (char32_t letter : letters) {
      const Fonts::Resolved resolved = Fonts::Resolve(face, letter);
      EXPECT_EQ(resolved.font, Fonts::Of(face)) << static_cast<std::uint32_t>(letter);
      EXPECT_EQ(resolved.codePoint, static_cast<std::uint32_t>(letter));
    }
  }
  // Icons come from the icon font in either face; what no font has is a question mark.
  EXPECT_EQ(Fonts::Resolve(Text::Face::Display, 0xF178).font, Fonts::Icons());
  const Fonts::Resolved missing = Fonts::Resolve(Text::Face::Body, 0x1F600);
  EXPECT_EQ(missing.font, Fonts::Of(Text::Face::Body));
  EXPECT_EQ(missing.codePoint, static_cast<std::uint32_t>('?'));
}

Text Label(const std::string& caption, float size,
           Text::Alignment alignment = Text::Alignment::MiddleCenter) {
  Text text;
  text.text = caption;
  text.fontSize = size;
  text.alignment = alignment;
  text.face = Text::Face::Display;
  return text;
}

bool Inside(const UiRect& inner, const UiRect& outer) {
  return inner.min.x >= outer.min.x - 0.5f && inner.min.y >= outer.min.y - 0.5f &&
         inner.max.x <= outer.max.x + 0.5f && inner.max.y <= outer.max.y + 0.5f;
}

TEST(TextLayoutTest, WrapsAtSpacesAndBreaksAtNewLines) {
  const UiRect wide{{0, 0}, {1000, 400}};
  const UiRect narrow{{0, 0}, {120, 400}};
  struct Case {
    const char* caption;
    UiRect rect;
    int lines;
  };
  const Case cases[] = {
      {"TAP TO PLAY", wide, 1},
      {"TAP TO PLAY", narrow, 3},
      {"TAP    TO", wide, 1},  // runs of spaces are one space
      {"ONE\nTWO", wide, 2},
      {"ONE\n\nTWO", wide, 3},  // an empty line stays
      {"", wide, 1},
  };
  for (const Case& c : cases) {
    const TextLayout layout = engine::LayOutText(Label(c.caption, 48.f), c.rect);
    EXPECT_EQ(layout.lineCount, c.lines) << c.caption;
    EXPECT_TRUE(layout.fits) << c.caption;
  }
  // A run of spaces is as wide as one.
  EXPECT_FLOAT_EQ(engine::LayOutText(Label("TAP    TO", 48.f), wide).widestLine,
                  engine::LayOutText(Label("TAP TO", 48.f), wide).widestLine);
  // A word wider than the box does not fit and is not cut.
  const TextLayout tooLong =
      engine::LayOutText(Label("CONGRATULATIONS", 48.f), {{0, 0}, {100, 400}});
  EXPECT_FALSE(tooLong.fits);
  EXPECT_EQ(tooLong.lineCount, 1);
}

TEST(TextLayoutTest, AlignsLinesInsideTheirBox) {
  const UiRect rect{{100, 100}, {900, 300}};
  const float width = engine::LayOutText(Label("LEVEL", 60.f), rect).widestLine;
  struct Case {
    Text::Alignment alignment;
    float left;  // where the line starts
    bool top, bottom;
  };
  const Case cases[] = {
      {Text::Alignment::UpperLeft, 100.f, true, false},
      {Text::Alignment::MiddleCenter, 500.f - width / 2, false, false},
      {Text::Alignment::LowerRight, 900.f - width, false, true},
  };
  for (const Case& c : cases) {
    const TextLayout layout = engine::LayOutText(Label("LEVEL", 60.f, c.alignment), rect);
    ASSERT_FALSE(layout.glyphs.empty());
    EXPECT_NEAR(layout.glyphs.front().pen.x, c.left, 0.5f);
    EXPECT_TRUE(Inside(layout.ink, rect));
    const float middle = layout.ink.Center().y;
    if (c.top) {
      EXPECT_GT(middle, 250.f);
    } else if (c.bottom) {
      EXPECT_LT(middle, 150.f);
    } else {
      EXPECT_NEAR(middle, 200.f, 10.f);
    }
  }
}

TEST(TextLayoutTest, ShrinksToFitWhenAllowedAndOnlyThen) {
  const UiRect button{{0, 0}, {360, 80}};  // room for one line
  Text caption = Label("CONTINUAR A JOGAR AGORA", 56.f);
  const TextLayout fixed = engine::LayOutText(caption, button);
  EXPECT_FALSE(fixed.fits);
  EXPECT_FLOAT_EQ(fixed.fontSize, 56.f);

  caption.minFontSize = 28.f;
  const TextLayout fitted = engine::LayOutText(caption, button);
  EXPECT_TRUE(fitted.fits);
  EXPECT_LT(fitted.fontSize, 56.f);
  EXPECT_GE(fitted.fontSize, 28.f);
  EXPECT_TRUE(Inside(fitted.ink, button));
  // A caption that fits keeps its size.
  caption.text = "PLAY";
  EXPECT_FLOAT_EQ(engine::LayOutText(caption, button).fontSize, 56.f);
  // Below the smallest size it stays at the smallest and says it does not fit.
  caption.text = "PNEUMONOULTRAMICROSCOPICSILICOVOLCANOCONIOSIS";
  const TextLayout floor = engine::LayOutText(caption, button);
  EXPECT_FLOAT_EQ(floor.fontSize, 28.f);
  EXPECT_FALSE(floor.fits);
}

TEST(TextLayoutTest, TabularFiguresKeepNumbersOneWidth) {
  const UiRect rect{{0, 0}, {1000, 200}};
  Text ones = Label("1111", 60.f), eights = Label("8888", 60.f);
  EXPECT_LT(engine::LayOutText(ones, rect).widestLine, engine::LayOutText(eights, rect).widestLine);
  ones.tabularFigures = eights.tabularFigures = true;
  EXPECT_FLOAT_EQ(engine::LayOutText(ones, rect).widestLine,
                  engine::LayOutText(eights, rect).widestLine);
}

TEST(TextLayoutTest, IconsStandOnTheLineAmongTheLetters) {
  const UiRect rect{{0, 0}, {600, 200}};
  const TextLayout layout = engine::LayOutText(Label("\xEF\x85\xB8 1500", 60.f), rect);
  ASSERT_EQ(layout.glyphs.size(), 5u);
  const TextLayout::Glyph& coin = layout.glyphs.front();
  EXPECT_TRUE(coin.icon);
  EXPECT_EQ(coin.font, Fonts::Icons());
  EXPECT_LT(coin.size, 60.f);
  // The icon's ink is centred on the digits' ink within a few units.
  const Font::Box icon = coin.font->InkBox(coin.codePoint);
  const float iconMiddle = coin.pen.y + (icon.min.y + icon.max.y) * 0.5f * coin.size;
  const TextLayout::Glyph& one = layout.glyphs[1];
  const Font::Box digit = one.font->InkBox('1');
  const float digitMiddle = one.pen.y + (digit.min.y + digit.max.y) * 0.5f * one.size;
  EXPECT_NEAR(iconMiddle, digitMiddle, 4.f);
  EXPECT_TRUE(Inside(layout.ink, rect));
}

}  // namespace
