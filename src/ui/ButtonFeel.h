#pragma once

#include <glm/vec3.hpp>

#include "engine/Color.h"
#include "engine/Component.h"

namespace lightfoot {

// How a kit button answers a finger, on the button's object (with its Button, Image and Shape):
// held down it sinks to 95 % of its size and loses its lip over 80 ms and ticks once; a button
// that cannot be pressed is drawn at half saturation and 60 % opacity, without its lip. The
// scale is only touched while a press lasts, so a button's own scale animations keep working.
class ButtonFeel final : public engine::ComponentOf<ButtonFeel> {
 public:
  static constexpr float kPressSeconds = 0.08f;
  static constexpr float kPressedScale = 0.95f;

  float lip = 8.f;    // the lip's height when the button stands up
  bool sound = true;  // tick on a press

  void OnFrame() override;
  void OnDisable() override;

 private:
  void ShowDisabled(bool disabled);

  float press_ = 0.f;  // 0 standing up, 1 fully down
  glm::vec3 restScale_{1.f};
  bool wasPressed_ = false;
  bool disabled_ = false;
  engine::Color enabledColor_;
};

}  // namespace lightfoot
