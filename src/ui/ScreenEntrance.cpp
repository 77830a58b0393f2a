/*
 * Drives a screen's fade and rise: Play restarts the clock and OnFrame advances it until the
 * progress reaches 1.
 */
#include "ui/ScreenEntrance.h"

#include <algorithm>

#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/ui/CanvasGroup.h"

#include "ui/Kit.h"

namespace lightfoot {

void ScreenEntrance::Play() {
  elapsed_ = 0.f;
  playing_ = true;
  rise_ = !kit::MotionReduced();
  // Applied at once, so the screen is not drawn fully visible before the first OnFrame.
  Apply(0.f);
}

void ScreenEntrance::Apply(float progress) {
  auto* group = GetObject().GetComponent<engine::CanvasGroup>();
  if (!group) group = GetObject().AddComponent<engine::CanvasGroup>();
  const float eased = 1.f - (1.f - progress) * (1.f - progress) * (1.f - progress);
  group->alpha = eased;
  // Halfway through, eased is 0.875, which leaves an offset of -5.
  group->offset = {0.f, rise_ ? -kRise * (1.f - eased) : 0.f};
}

void ScreenEntrance::OnFrame() {
  if (!playing_) return;
  elapsed_ += engine::Time::AppDeltaTime();
  const float progress = std::min(elapsed_ / kSeconds, 1.f);
  Apply(progress);
  if (progress >= 1.f) playing_ = false;
}

}  // namespace lightfoot
