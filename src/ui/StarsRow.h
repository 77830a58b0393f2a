#pragma once

#include <tuple>
#include <vector>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/animation/ParticleEffect.h"
#include "engine/ui/Text.h"

namespace lightfoot {

// A row of three stars (icon glyphs): the filled ones gold, the others empty. Show lands the
// stars from `landFrom` on one by one (each scales from 1.6 to 1 in 0.2 s, 0.15 s after the
// one before, with a burst of sparks), on the app's clock so a held game does not stop it.
class StarsRow final : public engine::ComponentOf<StarsRow> {
 public:
  static constexpr float LandSeconds = 0.2f;
  static constexpr float LandGap = 0.15f;
  static constexpr float LandScale = 1.6f;

  std::vector<engine::Handle<engine::Text>> stars;      // left to right
  engine::Handle<engine::ParticleEffect> sparks;        // optional: a burst on each landing
  engine::Color filledColor{1.f, 0.784f, 0.239f, 1.f};  // the coins' gold
  engine::Color emptyColor{1.f, 1.f, 1.f, 0.35f};
  auto HandleFields() { return std::tie(stars, sparks); }

  // `filled` stars (0 to 3); those from `landFrom` (0-based) up land animated, the ones before
  // show at once. landFrom >= filled: no animation.
  void Show(int filled, int landFrom = 0);
  int Filled() const { return filled_; }
  // Whether every landing has ended.
  bool IsSettled() const;

  void OnFrame() override;

 private:
  void Paint();

  int filled_ = 0;
  int landFrom_ = 0;
  float elapsed_ = 0.f;
  int landed_ = 0;  // landings whose sparks have been played
};

}  // namespace lightfoot
