/*
 * Lets keys move a focus over the buttons and sliders of the UI and draws a pulsing ring around
 * it. On a key press OnFrame gathers the reachable elements afresh and then shows the focus,
 * clicks, walks through the list, shifts a slider or moves towards a direction. OnEndOfFrame
 * places the ring, or hides it when the focus cannot be reached. Whether there is a focus and
 * whether it is shown are kept apart, so touching the screen hides the ring without losing the
 * place.
 */
#include "engine/ui/FocusNavigator.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/Input.h"
#include "engine/Remap.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shape.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiTree.h"

namespace engine {

namespace {

constexpr float RowTolerance = 40.f;  // centres closer than this in height share a row
constexpr float SliderStep = 0.1f;    // of the slider's range per key
constexpr float kRingWidth = 6.f;     // reference units of the focus ring

Slider* SliderOf(SceneObject& object) {
  Slider* slider = object.GetComponent<Slider>();
  return slider && slider->interactable && slider->IsLive() ? slider : nullptr;
}

Button* ButtonOf(SceneObject& object) {
  Button* button = object.GetComponent<Button>();
  return button && button->IsInteractable() ? button : nullptr;
}

glm::vec2 CentreOf(const SceneObject& object) {
  const RectTransform* rect = object.GetComponent<RectTransform>();
  return rect ? rect->WorldRect().Center() : glm::vec2{0.f};
}

}  // namespace

// The hit may be a child, such as a label on the button, so the nearest Button or Slider at or
// above it is compared. An object with both counts as a button.
bool FocusNavigator::IsReachable(SceneObject& object) {
  Button* button = ButtonOf(object);
  Slider* slider = button ? nullptr : SliderOf(object);
  if (!button && !slider) return false;
  // A click at its centre would land on it and not on something drawn above it.
  SceneObject* hit = EventSystem::HitAt(CentreOf(object));
  if (!hit) return false;
  if (button) return hit->GetComponentInParent<Button>() == button;
  return hit->GetComponentInParent<Slider>() == slider;
}

std::vector<SceneObject*> FocusNavigator::Focusable() {
  std::vector<SceneObject*> found;
  for (SceneObject* object : UiObjectsInDrawOrder()) {
    if (IsReachable(*object)) found.push_back(object);
  }
  std::stable_sort(found.begin(), found.end(), [](SceneObject* a, SceneObject* b) {
    const glm::vec2 ca = CentreOf(*a);
    const glm::vec2 cb = CentreOf(*b);
    // Heights grow upwards, so the larger y is the higher element and comes first.
    if (std::abs(ca.y - cb.y) > RowTolerance) return ca.y > cb.y;
    return ca.x < cb.x;
  });
  return found;
}

// Shows the focus at once, so the next key already acts on it if it is reachable. Null removes the
// focus and hides the ring.
void FocusNavigator::Focus(SceneObject* object) {
  focused_ = object;
  shown_ = object != nullptr;
}

// Needs a list that holds the focused element, which OnFrame has checked. The remainder of a
// negative number is negative in C++, hence the added count: from index 0 of 5, a step of -1 gives
// 4, the last element.
void FocusNavigator::Walk(int by, const std::vector<SceneObject*>& focusable) {
  const auto at = std::find(focusable.begin(), focusable.end(), focused_.Get());
  const int count = static_cast<int>(focusable.size());
  const int index = static_cast<int>(at - focusable.begin());
  focused_ = focusable[static_cast<size_t>(((index + by) % count + count) % count)];
}

// Expects a unit vector along one axis. Its dot product with the offset is the distance in that
// direction, and the cross product is the distance to the side.
void FocusNavigator::MoveTowards(glm::vec2 direction, const std::vector<SceneObject*>& focusable) {
  SceneObject* current = focused_.Get();
  const glm::vec2 from = CentreOf(*current);
  SceneObject* best = nullptr;
  float bestScore = 0.f;
  for (SceneObject* candidate : focusable) {
    if (candidate == current) continue;
    const glm::vec2 delta = CentreOf(*candidate) - from;
    const float along = glm::dot(delta, direction);
    const float across = std::abs(delta.x * direction.y - delta.y * direction.x);
    // Within about 60 degrees of the way asked; nearer and straighter scores lower.
    if (along <= 1.f || across > along * 1.8f) continue;
    // Sideways distance counts double. Going right, an element at offset (100, 50) scores 200 and
    // one at (180, 0) scores 180, so the straighter one wins although it is farther away.
    const float score = along + 2.f * across;
    if (!best || score < bestScore) {
      best = candidate;
      bestScore = score;
    }
  }
  // With nothing in that direction the focus stays where it is; only Walk wraps around.
  if (best) focused_ = best;
}

void FocusNavigator::OnFrame() {
  // Only the ring goes. The focus is remembered, and the next key shows it again in the same place
  // if it is still reachable.
  if (Input::GetPointerDown()) shown_ = false;
  if (!Input::AnyKeyDown()) return;
  const bool next = Input::GetKeyDown(Key::Next);
  const bool previous = Input::GetKeyDown(Key::Previous);
  const bool submit = Input::GetKeyDown(Key::Submit);
  glm::vec2 direction{0.f};
  // With steering off the arrow keys are ignored here, while Next, Previous and Submit still work.
  if (steering) {
    if (Input::GetKeyDown(Key::Up)) direction = {0.f, 1.f};
    if (Input::GetKeyDown(Key::Down)) direction = {0.f, -1.f};
    if (Input::GetKeyDown(Key::Left)) direction = {-1.f, 0.f};
    if (Input::GetKeyDown(Key::Right)) direction = {1.f, 0.f};
  }
  const bool moves = next || previous || direction != glm::vec2{0.f};
  if (!moves && !submit) return;

  const std::vector<SceneObject*> focusable = Focusable();
  if (focusable.empty()) return;
  const bool known =
      std::find(focusable.begin(), focusable.end(), focused_.Get()) != focusable.end();
  if (!known || !shown_) {
    // The first key shows where the focus is before anything moves or is pressed.
    if (!known) focused_ = focusable.front();
    shown_ = true;
    return;
  }
  SceneObject* current = focused_.Get();
  // Takes precedence over movement in the same frame. On a slider it does nothing.
  if (submit) {
    if (Button* button = ButtonOf(*current)) button->Click();
    return;
  }
  if (next || previous) {
    Walk(next ? 1 : -1, focusable);
    return;
  }
  // Left and right stay with a focused slider, from 0.5 to 0.6 for one key to the right. Up and
  // down fall through to MoveTowards, which is how the arrows leave it.
  if (Slider* slider = SliderOf(*current); slider && direction.y == 0.f) {
    slider->SetNormalizedValue(slider->NormalizedValue() + direction.x * SliderStep);
    return;
  }
  MoveTowards(direction, focusable);
}

void FocusNavigator::OnEndOfFrame() {
  SceneObject* bars = frame.Get();
  if (!bars) return;
  SceneObject* current = focused_.Get();
  // A focus that something now covers (an advertisement, a dialog) is not drawn over it; it
  // shows again when uncovered.
  const bool visible = shown_ && current && current->ActiveInHierarchy() && IsReachable(*current);
  // The active state is touched only when it changes, not on each frame.
  if (bars->ActiveSelf() != visible) bars->SetActive(visible);
  if (!visible) return;
  const RectTransform* target = current->GetComponent<RectTransform>();
  RectTransform* rect = bars->GetComponent<RectTransform>();
  if (!target || !rect) return;
  const UiRect around = target->WorldRect();
  // With anchors and pivot in the lower left corner, position and size can be taken straight from
  // the target's rectangle. With a padding of 10, a target at (100, 200) of 300 x 80 gets a ring
  // at (84, 184) of 332 x 112.
  rect->anchorMin = rect->anchorMax = {0.f, 0.f};
  rect->pivot = {0.f, 0.f};
  rect->anchoredPosition = around.min - glm::vec2{framePadding + kRingWidth};
  rect->sizeDelta = around.Size() + glm::vec2{2.f * (framePadding + kRingWidth)};
  // The ring pulses slowly, so the eye finds it.
  if (Shape* shape = bars->GetComponent<Shape>()) {
    // The sine is brought into the range 0 to 1, so the ring's opacity swings between 0.65 and 1,
    // once in about 1.6 seconds.
    const float pulse = 0.5f + 0.5f * std::sin(static_cast<float>(Time::RealTime()) * 4.f);
    shape->borderColor = {1.f, 1.f, 1.f, 0.65f + 0.35f * pulse};
  }
}

void FocusNavigator::RemapHandles(const RemapTable& table) {
  table.Remap(frame);
  table.Remap(focused_);
}

FocusNavigator* FocusNavigator::Create(Scene& scene, int sortingOrder) {
  SceneObject* root = scene.CreateObject("FocusNavigator");
  root->AddComponent<RectTransform>()->Stretch();
  root->AddComponent<Canvas>()->sortingOrder = sortingOrder;
  // A white ring with rounded corners, clear inside.
  SceneObject* bars = scene.CreateObject("FocusFrame", &root->GetTransform());
  bars->AddComponent<RectTransform>();
  Image* ring = bars->AddComponent<Image>();
  ring->color = Color::Clear();
  // The ring lies over the centre of the focused element, so catching the pointer would also make
  // IsReachable fail and hide the ring again.
  ring->raycastTarget = false;  // the frame never stands in a click's way
  Shape* shape = bars->AddComponent<Shape>();
  shape->cornerRadius = 44.f;
  shape->borderWidth = kRingWidth;
  shape->borderColor = Color::White();
  // Starts hidden; OnEndOfFrame turns it on once there is a focus to show.
  bars->SetActive(false);
  FocusNavigator* navigator = root->AddComponent<FocusNavigator>();
  navigator->frame = bars;
  return navigator;
}

}  // namespace engine
