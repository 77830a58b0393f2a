#pragma once

#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace lightfoot {

// The test advertisement the game draws itself, on a canvas above every screen: a full-screen
// page with "Test advertisement", what it is for and a countdown, and a close button that
// appears when the countdown has run out; and a strip at the bottom edge for a visible banner.
// The countdown runs on real time, as an ad does whatever the game's time scale. Headless it is
// the same component, so a bot or a test waits for the close button and presses it.
class AdOverlay final : public engine::ComponentOf<AdOverlay> {
 public:
  engine::Handle<engine::SceneObject> page;
  engine::Handle<engine::Text> titleText;
  engine::Handle<engine::Text> placementText;
  engine::Handle<engine::Text> countdownText;
  engine::Handle<engine::Button> closeButton;
  engine::Handle<engine::SceneObject> bannerStrip;
  engine::Handle<engine::Text> bannerText;

  // Builds the canvas and its widgets under `parent` and returns the overlay on it.
  static AdOverlay* Build(engine::SceneObject& parent);

  // Opens the page; `closed(watched)` runs once when it closes, `watched` telling whether the
  // countdown had run out.
  void Open(const std::string& placement, bool rewarded, float seconds,
            std::function<void(bool watched)> closed);
  // Closes the page (the close button, or the system's back action before the countdown ends).
  void Close();
  bool IsOpen() const { return open_; }
  // The close button is on show (the countdown has run out).
  bool CanClose() const { return open_ && remaining_ <= 0.f; }
  float Remaining() const { return remaining_; }
  const std::string& Placement() const { return placement_; }

  // The banner strip shows `unit` (an empty text hides it).
  void SetBanner(const std::string& unit);

  void OnFrame() override;
  void RemapHandles(const engine::RemapTable& table) override;

 private:
  void ShowCountdown();

  std::function<void(bool)> closed_;
  std::string placement_;
  float remaining_ = 0.f;
  bool open_ = false;
};

}  // namespace lightfoot
