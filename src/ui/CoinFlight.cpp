/*
 * Animates a pool of coin icons along curves from a rectangle to the counter. Launch only plans
 * the flights, each with its own start time and lean; OnFrame advances one shared clock, makes or
 * reuses the coin with the same index as the flight, and places it. An empty flight list means
 * there is nothing to do, which is how OnFrame and OnDisable end the work.
 */
#include "ui/CoinFlight.h"

#include <algorithm>
#include <cmath>

#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/Image.h"

#include "ui/Icons.h"
#include "ui/Kit.h"

namespace lightfoot {

int CoinFlight::CoinsFor(int amount) const {
  if (amount <= 0) return 0;
  // 5 gives 3 coins, 50 gives 5 and 500 gives 10 with the default limit. The inner min keeps the
  // lower bound from passing the upper one, which clamp requires, when maxCoins is below 3.
  return std::clamp(amount / 10, std::min(3, maxCoins), maxCoins);
}

engine::SceneObject* CoinFlight::Coin(size_t index) {
  // The pool grows up to the index asked for and does not shrink; new coins stay hidden until
  // OnFrame has placed them.
  while (coins.size() <= index) {
    engine::Scene* scene = GetObject().GetScene();
    if (!scene) return nullptr;
    engine::SceneObject* coin = scene->CreateObject("FlyingCoin", &GetTransform());
    auto* rect = coin->AddComponent<engine::RectTransform>();
    rect->anchorMin = rect->anchorMax = {0.f, 0.f};
    rect->sizeDelta = {coinSize, coinSize};
    auto* image = coin->AddComponent<engine::Image>();
    image->picture = {icons::Coin};
    image->color = color;
    image->raycastTarget = false;
    coin->SetActive(false);
    coins.emplace_back(coin);
  }
  return coins[index].Get();
}

void CoinFlight::Place(engine::SceneObject& coin, glm::vec2 at, float scale) const {
  const auto* layer = GetObject().GetComponent<engine::RectTransform>();
  const glm::vec2 origin = layer ? layer->WorldRect().min : glm::vec2{0.f};
  // Coins are anchored to the layer's minimum corner, so the position is taken relative to that
  // corner.
  if (auto* rect = coin.GetComponent<engine::RectTransform>()) rect->anchoredPosition = at - origin;
  coin.GetTransform().localScale = {scale, scale, 1.f};
}

void CoinFlight::Launch(const engine::UiRect& from, int amount) {
  const int count = CoinsFor(amount);
  const engine::RectTransform* to = target.Get();
  // Nothing flies to a counter that is not on show.
  if (count == 0 || kit::MotionReduced() || !to || !to->GetObject().ActiveInHierarchy()) return;
  // A new launch replaces the flights still in the air and restarts the clock their start times
  // are measured on.
  flights_.clear();
  clock_ = 0.f;
  for (int i = 0; i < count; ++i) {
    // A small spray around the middle of where the coins were won, each coin on its own arc.
    const float angle = static_cast<float>(i) * 2.4f;
    const glm::vec2 spread =
        glm::vec2{std::cos(angle), std::sin(angle)} * std::min(from.Size().x, from.Size().y) * 0.3f;
    // The lean cycles through -90, 0 and 90; the fourth coin leans -90 again and, at the default
    // stagger, leaves after 0.12 s.
    flights_.push_back({from.Center() + spread, static_cast<float>(i % 3 - 1) * 90.f,
                        static_cast<float>(i) * stagger, false});
  }
  // Coins of a replaced flight would otherwise hang in mid-air until their new start time came.
  for (size_t i = 0; i < coins.size(); ++i) {
    if (engine::SceneObject* coin = coins[i].Get()) coin->SetActive(false);
  }
}

int CoinFlight::Flying() const {
  return static_cast<int>(std::count_if(flights_.begin(), flights_.end(),
                                        [](const Flight& flight) { return !flight.landed; }));
}

void CoinFlight::OnFrame() {
  if (flights_.empty()) return;
  clock_ += engine::Time::AppDeltaTime();
  const engine::RectTransform* to = target.Get();
  const glm::vec2 end = to ? to->WorldRect().Center() : glm::vec2{0.f};
  for (size_t i = 0; i < flights_.size(); ++i) {
    Flight& flight = flights_[i];
    engine::SceneObject* coin = Coin(i);
    if (flight.landed || !coin) continue;
    const float t = (clock_ - flight.start) / std::max(seconds, 1e-3f);
    if (t < 0.f) continue;
    // Without a target the coin lands at once, so the flight still ends and the counter still
    // pops.
    if (t >= 1.f || !to) {
      flight.landed = true;
      coin->SetActive(false);
      if (ScalePop* pop = counter.Get()) pop->Pop();
      continue;
    }
    // Along a curve that rises above the straight line and leans to its side, quick at first
    // and settling onto the counter.
    const float eased = 1.f - (1.f - t) * (1.f - t);
    // The control point of a quadratic curve, which is itself not reached: halfway along, the coin
    // is lifted by half of arc, 130 units for 260.
    const glm::vec2 bend = (flight.from + end) * 0.5f + glm::vec2{flight.bend, arc};
    const float u = 1.f - eased;
    const glm::vec2 at = u * u * flight.from + 2.f * u * eased * bend + eased * eased * end;
    Place(*coin, at, 1.f - 0.35f * eased);
    coin->SetActive(true);
  }
  if (Flying() == 0) flights_.clear();
}

void CoinFlight::OnDisable() {
  flights_.clear();
  for (const auto& handle : coins) {
    if (engine::SceneObject* coin = handle.Get()) coin->SetActive(false);
  }
}

}  // namespace lightfoot
