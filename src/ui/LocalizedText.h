#pragma once

#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "engine/Component.h"
#include "engine/Subscription.h"
#include "engine/ui/Text.h"

namespace lightfoot {

// A caption as the player reads it in the language in use: a key of the string tables
// (data/strings/<code>.json) with the values of its placeholders, or a text of the content
// (a tutorial hint, a location's name), which the tables translate by its English.
//
//   Caption("start.mission", level + 1)        "MISSION 4", "MISIÓN 4", ...
//   Caption("start.settings").After(icons::Settings)
//   Caption::Content(Extensions::Upper(location.id))
struct Caption {
  std::string key;                // a caption key, or the content's English text
  std::vector<std::string> args;  // the values of "{0}", "{1}", ... as written
  std::string prefix;             // put before the caption (an icon), with a space
  bool content = false;           // `key` is a text of the content

  Caption() = default;
  template <typename... Args>
  explicit Caption(std::string captionKey, const Args&... values)
      : key(std::move(captionKey)), args{fmt::format("{}", values)...} {}
  static Caption Content(std::string english);
  // The same caption after `icon` and a space.
  Caption After(std::string icon) &&;

  // The caption in the language in use.
  std::string Text() const;
};

// Keeps its object's Text in the language in use: writes its caption when it becomes live and
// each time the language changes (Strings::OnChanged), so a screen that is open while the
// player picks a language reads in the new one at once. Screens write captions through
// SetCaption, and texts that are no caption (numbers, names) through SetPlainText.
class LocalizedText final : public engine::ComponentOf<LocalizedText> {
 public:
  Caption caption;
  bool following = true;  // false: the text was last set plainly and is left alone

  void OnEnable() override;
  void OnDisable() override;
  // Writes the caption into the object's Text (when following).
  void Write();

 private:
  engine::Subscription languageChanged_;
};

// What a layout puts on a label or a button: a Caption (which follows the language) or a plain
// text that is no caption (a number, "X3", an icon). Either converts to it, so a layout writes
// `ui.Label("Title", Caption("pause.title"), ...)` or `ui.Label("Amount", "0", ...)`.
struct Shown {
  Shown(Caption shownCaption) : caption(std::move(shownCaption)) {}  // NOLINT: converts
  Shown(std::string text) : plain(std::move(text)) {}                // NOLINT: converts
  Shown(const char* text) : plain(text) {}                           // NOLINT: converts
  Caption caption;
  std::string plain;
  // Writes it into `text` (a caption through SetCaption).
  void WriteInto(engine::Text& text) const;
};

// Writes `caption` into `text` now and from then on whenever the language changes.
void SetCaption(engine::Text& text, Caption caption);
// Writes a text that is no caption into `text`; a caption written before stops following.
void SetPlainText(engine::Text& text, std::string value);

}  // namespace lightfoot
