/*
 * Tests that one request for a rewarded ad gets at most one answer, paid or unpaid, and that no
 * handler stays behind on the static advertisement events. A test component asks through its
 * subscription, and the tests raise the events by hand in place of a real ad. The counters then
 * show who heard the answer, and the events' own handler lists show who is still waiting.
 */
#include <gtest/gtest.h>

#include "engine/Component.h"

#include "services/Advertisement.h"
#include "services/RewardedAdSubscription.h"
#include "support/EngineFixture.h"

namespace lightfoot {
namespace {

// A screen that asks for a rewarded ad and counts the answers it hears.
class AskingScreen final : public engine::ComponentOf<AskingScreen> {
 public:
  void Ask() { wait.Show("Reward_Test", *this, &AskingScreen::Paid, &AskingScreen::Unpaid); }
  void Paid() { ++paid; }
  void Unpaid() { ++unpaid; }

  RewardedAdSubscription wait;
  int paid = 0;
  int unpaid = 0;
};

class RewardedAdSubscriptionTest : public testsupport::EngineFixture {
 protected:
  // The events are static and outlive a single test, so Shutdown runs on both sides of each one.
  // The destructor body runs before the base fixture is torn down.
  RewardedAdSubscriptionTest() { Advertisement::Shutdown(); }
  ~RewardedAdSubscriptionTest() override { Advertisement::Shutdown(); }

  AskingScreen& MakeScreen(const char* name) {
    return *Scene().CreateObject(name)->AddComponent<AskingScreen>();
  }
  static void Reward() { Advertisement::OnRewarded.Invoke(placement); }
  static void Fail() { Advertisement::OnRewardedFailed.Invoke(placement); }

  static inline const Advertisement::Placement placement{"Reward_Test",
                                                         Advertisement::Placement::Type::Rewarded};
};

TEST_F(RewardedAdSubscriptionTest, EachRequestIsAnsweredOnceHoweverOftenAsked) {
  AskingScreen& screen = MakeScreen("Screen");
  screen.Ask();
  // Asking again while still waiting must not add a second handler, or one reward would be paid
  // twice.
  screen.Ask();
  EXPECT_TRUE(screen.wait.IsSubscribed());
  EXPECT_EQ(Advertisement::OnRewarded.Count(), 1u);
  // The first reward ends the wait for both outcomes, so the second reward and the failure find no
  // listener.
  Reward();
  Reward();
  Fail();
  EXPECT_EQ(screen.paid, 1);
  EXPECT_EQ(screen.unpaid, 0);
  EXPECT_FALSE(screen.wait.IsSubscribed());

  screen.Ask();
  Fail();
  Reward();
  EXPECT_EQ(screen.paid, 1);
  EXPECT_EQ(screen.unpaid, 1);

  screen.Ask();
  screen.wait.Unsubscribe();
  Reward();
  Fail();
  EXPECT_EQ(screen.paid, 1);
  EXPECT_EQ(screen.unpaid, 1);
  EXPECT_TRUE(Advertisement::OnRewarded.Empty());
  EXPECT_TRUE(Advertisement::OnRewardedFailed.Empty());
}

TEST_F(RewardedAdSubscriptionTest, ACopyDoesNotWaitAndADestroyedScreenHearsNothing) {
  AskingScreen& original = MakeScreen("Original");
  original.Ask();
  // The original is waiting when it is cloned. The clone must start unsubscribed, so the reward
  // below is paid to the original alone.
  AskingScreen& copy = *Scene().Instantiate(original.GetObject())->GetComponent<AskingScreen>();
  EXPECT_FALSE(copy.wait.IsSubscribed());
  Reward();
  EXPECT_EQ(original.paid, 1);
  EXPECT_EQ(copy.paid, 0);

  copy.Ask();
  Scene().Destroy(&copy.GetObject());
  // The events are checked after a frame has run on the destroyed object. The original was already
  // answered, so a handler left here could only be the copy's.
  Step();
  EXPECT_TRUE(Advertisement::OnRewarded.Empty());
  Reward();  // reaches no one, and nothing dangles
  EXPECT_EQ(original.paid, 1);
}

}  // namespace
}  // namespace lightfoot
