#pragma once

#include "engine/Component.h"
#include "engine/Event.h"

namespace lightfoot {

// The coin gain animation of the in-level display. Play shows the gained amount; the animation
// itself comes with the in-level display, listeners (and tests) follow OnPlayed.
class AddMoneyView final : public engine::ComponentOf<AddMoneyView> {
 public:
  engine::Event<int> OnPlayed;

  void Play(int amount) {
    lastAmount = amount;
    OnPlayed.Invoke(amount);
  }

  int lastAmount = 0;  // the amount of the last animation
};

}  // namespace lightfoot
