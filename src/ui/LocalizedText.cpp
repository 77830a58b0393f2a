/*
 * Writes texts into widgets so that captions can be rewritten when the language changes.
 * SetCaption stores the caption in a LocalizedText component on the text's object, and that
 * component writes it again on each change while enabled; SetPlainText switches this off.
 */
#include "ui/LocalizedText.h"

#include "engine/SceneObject.h"

#include "util/Strings.h"

namespace lightfoot {

Caption Caption::Content(std::string english) {
  Caption caption;
  caption.key = std::move(english);
  caption.content = true;
  return caption;
}

Caption Caption::After(std::string icon) && {
  prefix = std::move(icon);
  return std::move(*this);
}

std::string Caption::Text() const {
  std::string text = content ? Strings::OfContent(key) : Strings::FormatWith(key, args);
  return prefix.empty() ? text : prefix + " " + text;
}

void LocalizedText::OnEnable() {
  languageChanged_.Subscribe(Strings::OnChanged, [this] { Write(); });
  Write();
}

void LocalizedText::OnDisable() { languageChanged_.Unsubscribe(); }

void LocalizedText::Write() {
  // An empty key means no caption was given yet, so the widget's present text stays.
  if (!following || caption.key.empty()) return;
  if (engine::Text* text = GetObject().GetComponent<engine::Text>()) text->text = caption.Text();
}

void Shown::WriteInto(engine::Text& text) const {
  if (caption.key.empty()) {
    text.text = plain;
  } else {
    SetCaption(text, caption);
  }
}

void SetCaption(engine::Text& text, Caption caption) {
  LocalizedText* localized = text.GetObject().GetComponent<LocalizedText>();
  if (!localized) localized = text.GetObject().AddComponent<LocalizedText>();
  localized->caption = std::move(caption);
  // Needed when the component was reused after SetPlainText had cleared the flag.
  localized->following = true;
  text.text = localized->caption.Text();
}

void SetPlainText(engine::Text& text, std::string value) {
  if (auto* localized = text.GetObject().GetComponent<LocalizedText>()) {
    // Without this the next language change would overwrite the plain value with the old caption.
    localized->following = false;
  }
  text.text = std::move(value);
}

}  // namespace lightfoot
