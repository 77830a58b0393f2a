#pragma once

#include <tuple>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "engine/ui/RectTransform.h"

#include "ui/Palette.h"
#include "ui/ScalePop.h"

namespace lightfoot {

// Coins that fly from where they were won to the coin counter. Launch(from, amount) sends a few
// coins (more for more money, at most `maxCoins`) from the rectangle `from` (reference units)
// along an arc to `target`, `stagger` seconds apart and `seconds` each, and pops `counter` as
// each one lands. The coins are coin icons made under this component's object, a layer over the
// whole screen, and kept for the next flight. Runs on the app's clock; with "reduced_motion" on
// nothing flies (the counter still counts).
class CoinFlight final : public engine::ComponentOf<CoinFlight> {
 public:
  engine::Handle<engine::RectTransform> target;  // where the coins land: the counter's coin
  engine::Handle<ScalePop> counter;              // pops as each coin lands
  float seconds = 0.5f;
  float stagger = 0.04f;
  float coinSize = 80.f;
  float arc = 260.f;  // how far above the straight line the path bends, reference units
  int maxCoins = 10;
  engine::Color color = palette::Gold;
  std::vector<engine::Handle<engine::SceneObject>> coins;  // made as needed, reused

  // How many coins fly for `amount` (none for nothing won).
  int CoinsFor(int amount) const;
  void Launch(const engine::UiRect& from, int amount);
  // Coins still on their way.
  int Flying() const;

  void OnFrame() override;
  // Coins in the air when the screen closes are put away (they have been paid already).
  void OnDisable() override;
  auto HandleFields() { return std::tie(target, counter, coins); }

 private:
  struct Flight {
    glm::vec2 from{0.f};
    float bend = 0.f;  // sideways lean of this coin's arc
    float start = 0.f;
    bool landed = false;
  };
  engine::SceneObject* Coin(size_t index);
  void Place(engine::SceneObject& coin, glm::vec2 at, float scale) const;

  std::vector<Flight> flights_;
  float clock_ = 0.f;
};

}  // namespace lightfoot
