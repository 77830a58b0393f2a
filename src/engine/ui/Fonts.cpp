/*
 * Loads the shared fonts on first use and picks the font that can draw a code point. Instance
 * fills one Loaded for the process, and Of, Icons and Resolve read from it. Its face pointers aim
 * at fonts inside the same object, which therefore stays at one heap address.
 */
#include "engine/ui/Fonts.h"

#include <memory>

#include "engine/Log.h"

namespace engine {

namespace {

struct Loaded {
  Font body, display, icons;
  const Font* faces[2] = {nullptr, nullptr};
  const Font* iconFont = nullptr;
  Font fallback;
};

bool TryLoad(Font& font, const char* path) {
  std::string error;
  if (font.Load(path, &error)) return true;
  Log::Warning("Font missing, drawing with another: {0}", error);
  return false;
}

const Loaded& Instance() {
  static const std::unique_ptr<Loaded> loaded = [] {
    auto fonts = std::make_unique<Loaded>();
    const bool body = TryLoad(fonts->body, Fonts::kBodyFile);
    const bool display = TryLoad(fonts->display, Fonts::kDisplayFile);
    // The fallback file is read only when both text faces failed; if just one is missing, its slot
    // points to the other.
    const Font* other = body ? &fonts->body : display ? &fonts->display : nullptr;
    if (!other && TryLoad(fonts->fallback, Fonts::kFallbackFile)) other = &fonts->fallback;
    fonts->faces[0] = body ? &fonts->body : other;
    fonts->faces[1] = display ? &fonts->display : other;
    if (TryLoad(fonts->icons, Fonts::kIconFile)) fonts->iconFont = &fonts->icons;
    return fonts;
  }();
  return *loaded;
}

}  // namespace

const Font* Fonts::Of(Text::Face face) {
  return Instance().faces[face == Text::Face::Display ? 1 : 0];
}

const Font* Fonts::Icons() { return Instance().iconFont; }

Fonts::Resolved Fonts::Resolve(Text::Face face, std::uint32_t codePoint) {
  const Font* own = Of(face);
  if (IsIcon(codePoint)) {
    if (const Font* icons = Icons(); icons && icons->Has(codePoint)) return {icons, codePoint};
  } else if (own && own->Has(codePoint)) {
    return {own, codePoint};
  } else if (const Font* other =
                 Of(face == Text::Face::Body ? Text::Face::Display : Text::Face::Body);
             other && other->Has(codePoint)) {
    return {other, codePoint};
  }
  // An icon the icon font lacks also ends here, without a search of the text faces; the font is
  // null if no text font loaded.
  return {own, '?'};
}

}  // namespace engine
