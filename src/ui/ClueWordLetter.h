#pragma once

#include <string>
#include <tuple>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/animation/Animation.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/Text.h"

namespace lightfoot {

// One letter cell of a clue word: a character on a coloured background, optionally outlined.
// While `shuffle` is set it shows random capitals for `shuffleDuration` seconds before settling
// on its own character.
class ClueWordLetter final : public engine::ComponentOf<ClueWordLetter> {
 public:
  engine::Handle<engine::Animation> anim;    // the cell's pulse
  engine::Handle<engine::Image> background;  // hidden for a space
  engine::Handle<engine::Outline> outline;
  engine::Handle<engine::Text> symbol;
  float shuffleDuration = 1.f;
  float shuffleDelay = 0.05f;
  float shuffleTime = 0.f;  // never reset: a second shuffle ends at once
  float shuffleStepTime = 0.f;
  bool shuffle = false;
  std::string chars = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

  const std::string& Value() const { return value_; }

  void Set(const std::string& value);
  void Set(const std::string& value, engine::Color backgroundColor, bool outlined);
  void Shuffle() { shuffle = true; }
  // Plays the pulse; counts the plays (the level complete screen's reveal is checked by them).
  void PlayAnimation();
  int animationPlays = 0;

  void OnFrame() override;
  auto HandleFields() { return std::tie(anim, background, outline, symbol); }

 private:
  void Show(const std::string& text);

  std::string value_;
};

}  // namespace lightfoot
