#include "ui/ButtonFeel.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Shape.h"

#include "services/SoundManager.h"
#include "ui/Palette.h"

namespace lightfoot {

void ButtonFeel::ShowDisabled(bool disabled) {
  if (disabled == disabled_) return;
  disabled_ = disabled;
  engine::SceneObject& object = GetObject();
  if (engine::Image* image = object.GetComponent<engine::Image>()) {
    if (disabled) {
      enabledColor_ = image->color;
      image->color = palette::Disabled(enabledColor_);
      image->color.a = enabledColor_.a;  // the group below fades the whole button
    } else {
      image->color = enabledColor_;
    }
  }
  auto* group = object.GetComponent<engine::CanvasGroup>();
  if (!group && disabled) group = object.AddComponent<engine::CanvasGroup>();
  if (group) group->alpha = disabled ? 0.6f : 1.f;
}

void ButtonFeel::OnFrame() {
  engine::SceneObject& object = GetObject();
  const engine::Button* button = object.GetComponent<engine::Button>();
  if (!button) return;
  ShowDisabled(!button->interactable);
  const bool pressed = button->IsPressed();
  if (pressed && !wasPressed_ && sound) {
    // The game's sound manager when there is one (a test's scene may have none).
    if (auto* sounds = engine::Engine::Current().GetScene().FindFirst<SoundManager>())
      sounds->PlayTap();
  }
  if (pressed && !wasPressed_ && press_ <= 0.f) restScale_ = GetTransform().localScale;
  wasPressed_ = pressed;
  const float before = press_;
  const float step = engine::Time::AppDeltaTime() / kPressSeconds;
  press_ = std::clamp(press_ + (pressed ? step : -step), 0.f, 1.f);
  if (press_ > 0.f || before > 0.f) {
    const float scale = 1.f - (1.f - kPressedScale) * press_;
    GetTransform().localScale = {restScale_.x * scale, restScale_.y * scale, restScale_.z};
  }
  if (engine::Shape* shape = object.GetComponent<engine::Shape>()) {
    shape->lip = disabled_ ? 0.f : lip * (1.f - press_);
    // A button whose colour its screen changes (on and off) keeps a lip of its colour.
    if (!disabled_ && shape->lip > 0.f) {
      if (const auto* image = object.GetComponent<engine::Image>()) {
        shape->lipColor = palette::Shaded(image->color, -0.35f);
      }
    }
  }
}

void ButtonFeel::OnDisable() {
  // A button hidden while held comes back standing up.
  if (press_ > 0.f) GetTransform().localScale = restScale_;
  press_ = 0.f;
  wasPressed_ = false;
}

}  // namespace lightfoot
