#pragma once

#include <tuple>

#include "engine/ClassEvent.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/animation/Animation.h"
#include "engine/ui/Text.h"

namespace lightfoot {

// The pop-up that shows the amount gained whenever money grows ("+{0}"), for about a second.
// It lives for the whole game (the screen manager activates it at start) and shows one pop-up at
// a time; a second AddMoney within the second restarts it.
class AddMoneyView final : public engine::ComponentOf<AddMoneyView> {
 public:
  engine::Handle<engine::Animation> anim;  // found on its own object at start when empty
  engine::Handle<engine::Text> text;
  bool addMoney = false;        // a pop-up has been started
  float displayTime = 0.f;      // seconds left
  int lastAmount = 0;           // the amount of the last pop-up
  engine::Event<int> OnPlayed;  // raised by every AddMoney, with the amount
  // Raised by every view's AddMoney too, with the amount: for listeners that do not hold the
  // view (a class-level event outlives every view).
  static inline engine::ClassEvent<int> OnAnyPlayed;

  void AddMoney(int amount);

  void OnStart() override;
  void OnEndOfFrame() override;
  auto HandleFields() { return std::tie(anim, text); }
};

}  // namespace lightfoot
