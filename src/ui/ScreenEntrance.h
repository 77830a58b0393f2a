#pragma once

#include "engine/Component.h"

namespace lightfoot {

// A screen's way in: on each opening it fades in and rises 40 units into place over 0.18 s with
// an ease-out, through a CanvasGroup on the screen's object. Only the drawing moves: the
// buttons take presses from the first frame. Runs on the app's clock, so it plays while the game
// is held (the pause menu); with the stored setting "reduced_motion" on it only fades.
class ScreenEntrance final : public engine::ComponentOf<ScreenEntrance> {
 public:
  static constexpr float kSeconds = 0.18f;
  static constexpr float kRise = 40.f;

  void Play();
  void OnFrame() override;
  bool IsPlaying() const { return playing_; }

 private:
  void Apply(float progress);

  float elapsed_ = 0.f;
  bool playing_ = false;
  bool rise_ = true;
};

}  // namespace lightfoot
