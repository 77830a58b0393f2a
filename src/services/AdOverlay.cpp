/*
 * Draws one full-screen ad page at a time, with a countdown and a close button, and a separate
 * banner strip along the bottom. Build creates both hidden; Open fills the page, keeps the
 * callback and sets the remaining time, which OnFrame runs down. At zero the close button appears,
 * and its click leads to Close, which hides the page and tells the callback whether the countdown
 * had run out. Scene objects are reached through handles that are checked before use, so one that
 * is gone only skips its own update.
 */
#include "services/AdOverlay.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/Remap.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include "util/Strings.h"

namespace lightfoot {

namespace {

// Above every screen and the floating money view.
constexpr int OverlaySortingOrder = 1000;
constexpr engine::Color PageColor{0.08f, 0.09f, 0.14f, 1.f};
constexpr engine::Color CloseColor{0.85f, 0.2f, 0.22f, 1.f};
constexpr engine::Color BannerColor{0.95f, 0.8f, 0.25f, 1.f};
constexpr engine::Color TextColor{0.95f, 0.96f, 1.f, 1.f};
constexpr engine::Color DarkText{0.1f, 0.1f, 0.12f, 1.f};

// Both anchors are set to the same point, so the element keeps the given size and sits at an
// offset from that point of its parent, whatever the parent's size.
engine::SceneObject* Element(engine::Scene& scene, const char* name, engine::SceneObject& parent,
                             glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
  engine::SceneObject* object = scene.CreateObject(name, &parent.GetTransform());
  auto* rect = object->AddComponent<engine::RectTransform>();
  rect->anchorMin = rect->anchorMax = anchor;
  rect->anchoredPosition = position;
  rect->sizeDelta = size;
  return object;
}

engine::Text* Label(engine::Scene& scene, const char* name, engine::SceneObject& parent,
                    glm::vec2 anchor, glm::vec2 position, glm::vec2 size, float fontSize,
                    engine::Color color = TextColor) {
  engine::Text* text =
      Element(scene, name, parent, anchor, position, size)->AddComponent<engine::Text>();
  text->fontSize = fontSize;
  text->color = color;
  return text;
}

}  // namespace

// The new object hangs under the parent in the parent's scene, which must exist; the returned
// pointer does not own it.
AdOverlay* AdOverlay::Build(engine::SceneObject& parent) {
  engine::Scene& scene = *parent.GetScene();
  engine::SceneObject* root = scene.CreateObject("AdOverlay", &parent.GetTransform());
  root->AddComponent<engine::RectTransform>()->Stretch();
  root->AddComponent<engine::Canvas>()->sortingOrder = OverlaySortingOrder;
  AdOverlay* overlay = root->AddComponent<AdOverlay>();

  engine::SceneObject* pageObject = scene.CreateObject("Page", &root->GetTransform());
  pageObject->AddComponent<engine::RectTransform>()->Stretch();
  // The page catches every tap, so nothing of the game beneath can be pressed.
  pageObject->AddComponent<engine::Image>()->color = PageColor;
  overlay->page = pageObject;
  overlay->titleText =
      Label(scene, "Title", *pageObject, {0.5f, 0.5f}, {0.f, 260.f}, {1000.f, 140.f}, 96.f);
  overlay->placementText =
      Label(scene, "Placement", *pageObject, {0.5f, 0.5f}, {0.f, 100.f}, {1000.f, 100.f}, 64.f);
  overlay->countdownText =
      Label(scene, "Countdown", *pageObject, {0.5f, 0.5f}, {0.f, -120.f}, {600.f, 200.f}, 160.f);
  // Anchored to the top right corner of the page and moved 110 units inwards on both axes.
  engine::SceneObject* close =
      Element(scene, "CloseButton", *pageObject, {1.f, 1.f}, {-110.f, -110.f}, {140.f, 140.f});
  close->AddComponent<engine::Image>()->color = CloseColor;
  engine::Button* button = close->AddComponent<engine::Button>();
  // The click holds a handle and not the raw pointer, so it does nothing once the overlay is gone.
  // CanClose is asked again here, in addition to the button being hidden during the countdown.
  button->onClick.Add([handle = engine::Handle<AdOverlay>(overlay)] {
    if (AdOverlay* self = handle.Get(); self && self->CanClose()) self->Close();
  });
  Label(scene, "Caption", *close, {0.5f, 0.5f}, {0.f, 0.f}, {140.f, 140.f}, 80.f)->text = "X";
  overlay->closeButton = button;
  // Only the page is switched off. The root that carries the overlay stays active, so the banner
  // can be shown while no ad is open.
  pageObject->SetActive(false);

  engine::SceneObject* strip = scene.CreateObject("Banner", &root->GetTransform());
  auto* rect = strip->AddComponent<engine::RectTransform>();
  // The anchors span the parent's width, so the zero in sizeDelta adds nothing to it; the pivot on
  // the lower edge makes the 160 units of height grow upwards from the bottom.
  rect->anchorMin = {0.f, 0.f};
  rect->anchorMax = {1.f, 0.f};
  rect->pivot = {0.5f, 0.f};
  rect->sizeDelta = {0.f, 160.f};
  auto* stripImage = strip->AddComponent<engine::Image>();
  stripImage->color = BannerColor;
  overlay->bannerStrip = strip;
  overlay->bannerText =
      Label(scene, "Caption", *strip, {0.5f, 0.5f}, {0.f, 0.f}, {1000.f, 120.f}, 48.f, DarkText);
  strip->SetActive(false);
  return overlay;
}

void AdOverlay::Open(const std::string& placement, bool rewarded, float seconds,
                     std::function<void(bool watched)> closed) {
  // Has to come before the fields below are overwritten, or the earlier ad's callback would be
  // lost without being called. That callback still gets true if its countdown had already reached
  // zero.
  if (open_) Close();  // a second ad replaces the first, which counts as closed early
  placement_ = placement;
  closed_ = std::move(closed);
  // Zero or a negative length gives 0: the close button shows at once and the ad counts as
  // watched.
  remaining_ = seconds > 0.f ? seconds : 0.f;
  open_ = true;
  // Written at each opening, so the page is in the language of the moment.
  if (engine::Text* label = titleText.Get()) label->text = Strings::Get("ad.title");
  if (engine::Text* label = placementText.Get()) {
    // What the player reads: what the advertisement is for, not the placement's id (which the
    // log and the analytics keep).
    label->text = Strings::Get(rewarded ? "ad.rewarded" : "ad.interstitial");
  }
  if (engine::SceneObject* object = page.Get()) object->SetActive(true);
  ShowCountdown();
}

void AdOverlay::Close() {
  // A repeated call does nothing, so the callback of one opening runs at most once.
  if (!open_) return;
  // Read before the callback runs, since that may open another ad and set a new remaining time.
  const bool watched = remaining_ <= 0.f;
  open_ = false;
  if (engine::SceneObject* object = page.Get()) object->SetActive(false);
  // The callback is moved out and the state cleared before it is called, so it may itself call
  // Open: the new ad finds nothing open to close, and its own callback is not wiped afterwards.
  auto closed = std::move(closed_);
  closed_ = nullptr;
  if (closed) closed(watched);
}

void AdOverlay::ShowCountdown() {
  if (engine::Text* label = countdownText.Get()) {
    // Rounded up, so 4.2 seconds left shows 5 and 0.3 shows 1. The number gives way to an empty
    // text exactly when the button below appears.
    label->text = remaining_ > 0.f ? fmt::format("{0}", static_cast<int>(std::ceil(remaining_)))
                                   : std::string();
  }
  if (engine::Button* button = closeButton.Get()) {
    button->GetObject().SetActive(remaining_ <= 0.f);
  }
}

void AdOverlay::OnFrame() {
  if (!open_ || remaining_ <= 0.f) return;
  // Unscaled time, so slowing or stopping the game's time scale does not hold up the countdown.
  remaining_ -= engine::Time::UnscaledDeltaTime();
  // Stops at exactly 0; from the next frame on the early return skips the ad, and the label is no
  // longer rewritten.
  if (remaining_ < 0.f) remaining_ = 0.f;
  ShowCountdown();
}

// An empty unit hides the strip; any other shows it with the same translated caption, as the unit
// itself is not displayed. State and text are compared first, so repeating a call with the same
// unit changes nothing.
void AdOverlay::SetBanner(const std::string& unit) {
  if (engine::SceneObject* strip = bannerStrip.Get()) {
    if (strip->ActiveSelf() != !unit.empty()) strip->SetActive(!unit.empty());
  }
  if (engine::Text* label = bannerText.Get()) {
    const std::string caption = unit.empty() ? std::string() : Strings::Get("ad.banner");
    if (label->text != caption) label->text = caption;
  }
}

// Covers the handles that Build fills in. A new handle to a scene object needs its line here too,
// or it would keep its old target when the others are remapped.
void AdOverlay::RemapHandles(const engine::RemapTable& table) {
  table.Remap(page);
  table.Remap(titleText);
  table.Remap(placementText);
  table.Remap(countdownText);
  table.Remap(closeButton);
  table.Remap(bannerStrip);
  table.Remap(bannerText);
}

}  // namespace lightfoot
