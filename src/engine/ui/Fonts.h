#pragma once

#include <cstdint>
#include <string>

#include "engine/ui/Font.h"
#include "engine/ui/Text.h"

namespace engine {

// The fonts every Text draws with, read from the system's font files once per process, when
// first asked for: a readable face for running text, a bold display face for titles, numbers
// and buttons, and an icon font for the private-use code points. A face whose file is missing
// falls back (with one warning) to the other face, then to DejaVu Sans; a missing icon font
// leaves icons out. The browser build packs the same files, cut to the glyphs the game draws,
// at the same paths.
class Fonts {
 public:
  static constexpr const char* kBodyFile =
      "/usr/share/fonts/truetype/open-sans/OpenSans-Semibold.ttf";
  static constexpr const char* kDisplayFile =
      "/usr/share/fonts/truetype/manrope/Manrope-ExtraBold.ttf";
  static constexpr const char* kIconFile =
      "/usr/share/fonts/truetype/materialdesignicons-webfont/materialdesignicons-webfont.ttf";
  static constexpr const char* kFallbackFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

  // The font of a face (nullptr when no file at all could be read).
  static const Font* Of(Text::Face face);
  // The icon font (nullptr without one).
  static const Font* Icons();

  static bool IsIcon(std::uint32_t codePoint) { return codePoint >= 0xE000 && codePoint <= 0xF8FF; }

  // The font and code point that draw `codePoint` in `face`: icons from the icon font, other
  // code points from the face, or from the other face when the face lacks them; a code point
  // no font has is drawn as '?' of the face.
  struct Resolved {
    const Font* font = nullptr;
    std::uint32_t codePoint = 0;
  };
  static Resolved Resolve(Text::Face face, std::uint32_t codePoint);
};

}  // namespace engine
