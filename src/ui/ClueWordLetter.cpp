/*
 * Shows a cell's character and can cover it with random ones for a while. The cell's own value is
 * kept apart from the label, because the shuffle overwrites the label and needs the value to
 * restore it at the end.
 */
#include "ui/ClueWordLetter.h"

#include "engine/Time.h"

#include "util/Extensions.h"

namespace lightfoot {

void ClueWordLetter::Show(const std::string& text) {
  if (engine::Text* label = symbol.Get()) label->text = text;
}

void ClueWordLetter::Set(const std::string& value) {
  value_ = value;
  Show(value);
  if (engine::Image* image = background.Get()) image->SetEnabled(value != " ");
}

void ClueWordLetter::Set(const std::string& value, engine::Color backgroundColor, bool outlined) {
  if (engine::Image* image = background.Get()) image->color = backgroundColor;
  if (engine::Outline* border = outline.Get()) border->SetEnabled(outlined);
  Set(value);
}

void ClueWordLetter::OnFrame() {
  if (!shuffle) return;
  const float delta = engine::Time::DeltaTime();
  shuffleTime += delta;
  if (shuffleTime < shuffleDuration) {
    shuffleStepTime += delta;
    // The step time restarts from zero rather than keeping the excess: with frames of 0.02 s and a
    // delay of 0.05 s the letter changes every 0.06 s.
    if (shuffleStepTime >= shuffleDelay && !chars.empty()) {
      shuffleStepTime = 0.f;
      const int index = Extensions::Range(0, static_cast<int>(chars.size()));
      Show(std::string(1, chars[static_cast<size_t>(index)]));
    }
  } else {
    shuffle = false;
    Show(value_);
  }
}

void ClueWordLetter::PlayAnimation() {
  ++animationPlays;
  if (engine::Animation* pulse = anim.Get()) pulse->Play();
}

}  // namespace lightfoot
