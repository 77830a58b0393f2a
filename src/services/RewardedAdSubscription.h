#pragma once

#include <string>

#include "engine/Handle.h"
#include "engine/Subscription.h"

#include "services/Advertisement.h"

namespace lightfoot {

// A screen's wait for the answer to the rewarded ad it asked for. Show subscribes two of the
// screen's methods to the answer (`OnRewarded`, `OnRewardedFailed`) and shows the placement:
//
//   rewardedAd_.Show(ClaimPlacement, *this, &LevelCompleteScreen::OnRewarded,
//                    &LevelCompleteScreen::OnRewardedFailed);
//
// The first answer ends the wait before its method runs, so a request is answered once. Asking
// again while waiting replaces the pair, so each method is subscribed once however often the
// player asks. The methods reach the screen through a handle, and a screen that goes (destroyed,
// or copied from a template: the copy starts without a wait) takes its wait along.
class RewardedAdSubscription {
 public:
  template <typename Screen>
  void Show(const std::string& placement, Screen& screen, void (Screen::*rewarded)(),
            void (Screen::*failed)()) {
    const engine::Handle<Screen> self(&screen);
    auto answer = [this, self](void (Screen::*method)()) {
      return [this, self, method](const Advertisement::Placement&) {
        Screen* live = self.Get();
        if (!live) return;
        Unsubscribe();
        (live->*method)();
      };
    };
    rewarded_.Subscribe(Advertisement::OnRewarded, answer(rewarded));
    failed_.Subscribe(Advertisement::OnRewardedFailed, answer(failed));
    Advertisement::Show(placement);
  }

  // Stops waiting: neither answer reaches the screen.
  void Unsubscribe() {
    rewarded_.Unsubscribe();
    failed_.Unsubscribe();
  }
  bool IsSubscribed() const { return rewarded_.IsSubscribed() || failed_.IsSubscribed(); }

 private:
  engine::Subscription rewarded_;
  engine::Subscription failed_;
};

}  // namespace lightfoot
