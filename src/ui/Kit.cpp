/*
 * Styles widgets in place by filling in the engine's shape, shadow and outline components on their
 * objects. The style functions share Ensure, so calling one again on the same widget updates its
 * look instead of stacking effects. Font sizes must be set before styling, because the face and
 * the shrink limit are worked out from them.
 */
#include "ui/Kit.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/StoredSettings.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Shape.h"
#include "engine/ui/Text.h"

#include "ui/ButtonFeel.h"
#include "ui/Palette.h"

namespace lightfoot::kit {

namespace {

// Reuses the component the object already has and adds one only when there is none.
template <typename T>
T* Ensure(engine::SceneObject& object) {
  T* component = object.GetComponent<T>();
  return component ? component : object.AddComponent<T>();
}

}  // namespace

// The limit is 55 percent of the size, but not under MinimumSize nor above the size itself: 96 may
// shrink to 52.8, 40 to 28, and 20 stays at 20.
void StyleText(engine::Text& text) {
  text.face = text.fontSize >= HeadingSize ? engine::Text::Face::Display : engine::Text::Face::Body;
  text.minFontSize = std::min(text.fontSize, std::max(MinimumSize, text.fontSize * 0.55f));
}

void OverScene(engine::Text& text) {
  engine::SceneObject& object = text.GetObject();
  auto* outline = Ensure<engine::Outline>(object);
  outline->effectColor = palette::Outline;
  outline->effectDistance = {5.f, 5.f};
  auto* shadow = Ensure<engine::Shadow>(object);
  shadow->effectDistance = {0.f, -6.f};
  shadow->blur = 8.f;
}

void StyleButton(engine::SceneObject& button, engine::Color color) {
  auto* image = Ensure<engine::Image>(button);
  image->color = color;
  auto* shape = Ensure<engine::Shape>(button);
  shape->cornerRadius = ButtonRadius;
  shape->gradient = 0.08f;
  shape->lip = Lip;
  shape->lipColor = palette::Shaded(color, -0.35f);
  auto* shadow = Ensure<engine::Shadow>(button);
  shadow->effectColor = {0.f, 0.f, 0.f, 0.3f};
  shadow->effectDistance = {0.f, -6.f};
  shadow->blur = 16.f;
  // ButtonFeel gets the same lip height as the shape, so the two must change together.
  Ensure<ButtonFeel>(button)->lip = Lip;
  if (auto* caption = button.GetComponentInChildren<engine::Text>()) {
    caption->face = engine::Text::Face::Display;
    caption->minFontSize = std::min(caption->fontSize, MinimumSize);
    auto* glow = Ensure<engine::Shadow>(caption->GetObject());
    glow->effectColor = {0.f, 0.f, 0.f, 0.25f};
    glow->effectDistance = {0.f, -3.f};
    glow->blur = 4.f;
  }
}

// Passing false for shadow adds none, but leaves a shadow the panel already has.
void StylePanel(engine::Image& panel, float radius, bool shadow) {
  auto* shape = Ensure<engine::Shape>(panel.GetObject());
  shape->cornerRadius = radius;
  shape->gradient = 0.04f;
  if (shadow) {
    auto* cast = Ensure<engine::Shadow>(panel.GetObject());
    cast->effectColor = {0.f, 0.f, 0.f, 0.3f};
    cast->effectDistance = {0.f, -8.f};
    cast->blur = 24.f;
  }
}

// Without a current engine there are no settings to read, so the answer is false.
bool MotionReduced() {
  return engine::Engine::HasCurrent() &&
         engine::Engine::Current().Settings().GetInt("reduced_motion") != 0;
}

void StyleTab(engine::Image& tab, engine::Color color, bool open) {
  auto* shape = Ensure<engine::Shape>(tab.GetObject());
  shape->cornerRadius = CardRadius;
  shape->gradient = 0.06f;
  tab.color = open ? color : palette::Shaded(color, -0.45f);
  shape->lip = open ? 0.f : Lip * 0.5f;
  shape->lipColor = palette::Shaded(color, -0.65f);
}

}  // namespace lightfoot::kit
