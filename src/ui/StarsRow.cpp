/*
 * Draws a row of stars whose landing animation is worked out from elapsed time alone. Show sets
 * the targets and restarts the clock, OnFrame advances it, and Paint rebuilds each star from it.
 * Only the spark bursts need memory, which landed_ keeps so that none plays twice.
 */
#include "ui/StarsRow.h"

#include <algorithm>

#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"

#include "ui/Icons.h"
#include "ui/Kit.h"

namespace lightfoot {

void StarsRow::Show(int filled, int landFrom) {
  filled_ = std::clamp(filled, 0, static_cast<int>(stars.size()));
  // With reduced motion the stars stand at once, without landing.
  landFrom_ = kit::MotionReduced() ? filled_ : std::clamp(landFrom, 0, filled_);
  elapsed_ = 0.f;
  landed_ = landFrom_;
  Paint();
}

bool StarsRow::IsSettled() const {
  const int landing = filled_ - landFrom_;
  // The last star starts after landing - 1 gaps: three landings end at 0.15 * 2 + 0.2 = 0.5 s.
  return landing <= 0 || elapsed_ >= LandGap * static_cast<float>(landing - 1) + LandSeconds;
}

void StarsRow::OnFrame() {
  // Rounding could end the clock's span just before the last star's t reaches 1, so landed_ is
  // checked too.
  if (IsSettled() && landed_ >= filled_) return;
  elapsed_ += engine::Time::AppDeltaTime();
  Paint();
}

void StarsRow::Paint() {
  for (int i = 0; i < static_cast<int>(stars.size()); ++i) {
    engine::Text* star = stars[static_cast<size_t>(i)].Get();
    if (!star) continue;
    const bool filled = i < filled_;
    float scale = 1.f;
    bool shown = true;
    if (filled && i >= landFrom_) {
      const float start = LandGap * static_cast<float>(i - landFrom_);
      const float t = (elapsed_ - start) / LandSeconds;
      shown = t >= 0.f;
      // Ease out from the large star to its place.
      const float k = std::clamp(t, 0.f, 1.f);
      // At k = 0.5 this gives 1.6 - 0.6 * 0.75 = 1.15.
      scale = LandScale + (1.f - LandScale) * (1.f - (1.f - k) * (1.f - k));
      if (t >= 1.f && landed_ <= i) {
        landed_ = i + 1;
        if (engine::ParticleEffect* burst = sparks.Get()) burst->Play();
      }
    }
    star->text = filled && shown ? icons::Star : icons::StarEmpty;
    star->color = filled && shown ? filledColor : emptyColor;
    star->GetTransform().localScale = {scale, scale, 1.f};
  }
}

}  // namespace lightfoot
