#pragma once

#include <functional>
#include <utility>

#include "services/Advertisement.h"

namespace lightfoot {

// A screen's pair of handlers on the rewarded-ad answer (`OnRewarded`, `OnRewardedFailed`),
// subscribed only between a request and its answer. Subscribing again first removes the pair,
// so each handler is subscribed once however often the player asks.
class RewardedAdSubscription {
 public:
  using Handler = std::function<void(const Advertisement::Placement&)>;

  RewardedAdSubscription() = default;
  RewardedAdSubscription(const RewardedAdSubscription&) {}  // copies start unsubscribed
  RewardedAdSubscription& operator=(const RewardedAdSubscription&) { return *this; }
  ~RewardedAdSubscription() { Unsubscribe(); }

  void Subscribe(Handler rewarded, Handler failed) {
    Unsubscribe();
    rewarded_ = Advertisement::OnRewarded.Add(std::move(rewarded));
    failed_ = Advertisement::OnRewardedFailed.Add(std::move(failed));
  }
  void Unsubscribe() {
    Advertisement::OnRewarded.Remove(rewarded_);
    Advertisement::OnRewardedFailed.Remove(failed_);
    rewarded_ = failed_ = 0;
  }
  bool IsSubscribed() const { return rewarded_ != 0 || failed_ != 0; }

 private:
  engine::Event<const Advertisement::Placement&>::Id rewarded_ = 0;
  engine::Event<const Advertisement::Placement&>::Id failed_ = 0;
};

}  // namespace lightfoot
