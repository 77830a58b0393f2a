/*
 * Checks who hears an event as subscriptions are replaced, ended, moved, copied or destroyed
 * together with their owner. Handlers append a label and the raised value to a shared list, and
 * comparing that list with the expected one checks both who ran and in which order. The first
 * tests use a local event; the scene tests use a class-level event that stays alive between tests,
 * so nothing may be left subscribed to it.
 */
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ClassEvent.h"
#include "engine/Event.h"
#include "engine/Subscription.h"

#include "support/EngineFixture.h"

namespace {

using Calls = std::vector<std::string>;

// Adds "<label> <value>" to `calls` on every raise of `event`.
void Listen(engine::Subscription& subscription, engine::Event<int>& event, Calls& calls,
            std::string label) {
  // The list is captured by reference and the label by value. The list must therefore outlive the
  // subscription, which is why the tests declare it first.
  subscription.Subscribe(
      event, [&calls, label](int value) { calls.push_back(label + " " + std::to_string(value)); });
}

TEST(SubscriptionTest, AHandlerRunsUntilItsSubscriptionEndsAndComesBackLast) {
  engine::Event<int> event;
  Calls calls;
  engine::Subscription first, other;
  Listen(first, event, calls, "first");
  Listen(other, event, calls, "other");
  event.Invoke(1);

  // Subscribing again replaces the handler instead of adding a second one; it now runs last.
  Listen(first, event, calls, "again");
  event.Invoke(2);
  // Three calls to Listen leave two handlers, since the second one on the same subscription
  // replaced its first.
  EXPECT_EQ(event.Count(), 2u);

  other.Unsubscribe();
  EXPECT_FALSE(other.IsSubscribed());
  other.Unsubscribe();  // a second remove is harmless
  event.Invoke(3);
  {
    // Leaving the block destroys this subscription, which must end it just as Unsubscribe does: it
    // hears 4 but not 5.
    engine::Subscription scoped;
    Listen(scoped, event, calls, "scoped");
    event.Invoke(4);
  }
  event.Invoke(5);
  EXPECT_EQ(calls, (Calls{"first 1", "other 1", "other 2", "again 2", "again 3", "again 4",
                          "scoped 4", "again 5"}));
  EXPECT_TRUE(first.IsSubscribed());
}

// A move does not hand the handler over. The source's handler is removed, a newly built target
// starts empty, and an assigned target keeps the one it had.
TEST(SubscriptionTest, MovingOutRemovesTheHandlerAndTheTargetKeepsOnlyItsOwn) {
  engine::Event<int> event;
  Calls calls;
  engine::Subscription source, target;
  Listen(source, event, calls, "source");
  Listen(target, event, calls, "target");

  engine::Subscription constructed(std::move(source));
  // What a moved-from subscription holds is the point of the test.
  EXPECT_FALSE(source.IsSubscribed());  // NOLINT(bugprone-use-after-move)
  EXPECT_FALSE(constructed.IsSubscribed());
  event.Invoke(1);

  // A moved-from subscription can be used again, which gives the move assignment below a live
  // handler to remove.
  Listen(source, event, calls, "source");
  target = std::move(source);
  EXPECT_TRUE(target.IsSubscribed());
  event.Invoke(2);
  EXPECT_EQ(calls, (Calls{"target 1", "target 2"}));
  EXPECT_EQ(event.Count(), 1u);
}

TEST(SubscriptionTest, CopiesStartEmptyAndCopyingOntoOneKeepsItsHandler) {
  engine::Event<int> event;
  Calls calls;
  // The optional lets the test destroy the original midway with reset, while the copies live on.
  std::optional<engine::Subscription> original(std::in_place);
  Listen(*original, event, calls, "original");
  engine::Subscription other;
  Listen(other, event, calls, "other");

  engine::Subscription copy(*original);
  EXPECT_FALSE(copy.IsSubscribed());
  other = *original;
  EXPECT_TRUE(other.IsSubscribed());
  copy.Unsubscribe();  // must not reach the original's handler
  event.Invoke(1);
  original.reset();
  event.Invoke(2);
  EXPECT_EQ(calls, (Calls{"original 1", "other 1", "other 2"}));
}

// A class-level event as the game declares them, and a component that hears it from creation.
struct Broadcaster {
  // This one event is shared by every test in the process that names it.
  static inline engine::ClassEvent<int> OnAnnounce;
};

class HearingComponent : public engine::ComponentOf<HearingComponent> {
 public:
  // The handler uses this pointer unchecked, so it must be set before the first raise. Instantiate
  // carries it over, as both components write to the same list.
  Calls* calls = nullptr;
  void OnCreate() override {
    // The name is read when the event is raised, so renaming the copy after it has subscribed
    // still shows up as "copy 1".
    subscription.Subscribe(Broadcaster::OnAnnounce, [this](int value) {
      calls->push_back(GetObject().name + " " + std::to_string(value));
    });
  }
  engine::Subscription subscription;
};

class SubscriptionSceneTest : public testsupport::EngineFixture {};

TEST_F(SubscriptionSceneTest, ACopyHearsForItselfAndItsEndLeavesTheOriginalHearing) {
  Calls calls;
  engine::SceneObject* original = Scene().CreateObject("original");
  original->AddComponent<HearingComponent>()->calls = &calls;
  engine::SceneObject* copy = Scene().Instantiate(*original);
  copy->name = "copy";
  Broadcaster::OnAnnounce.Invoke(1);

  Scene().Destroy(copy);
  // A frame runs before the next raise, so the test does not demand that the handler is gone the
  // moment Destroy returns.
  Step();
  Broadcaster::OnAnnounce.Invoke(2);
  Scene().Destroy(original);
  Step();
  Broadcaster::OnAnnounce.Invoke(3);
  EXPECT_EQ(calls, (Calls{"original 1", "copy 1", "original 2"}));
  EXPECT_TRUE(Broadcaster::OnAnnounce.Empty());
}

TEST_F(SubscriptionSceneTest, AHandlerMayEndItselfAndAnEnginesEndLeavesNothing) {
  Calls calls;
  engine::Subscription once, stays;
  // The handler uses its captured list after ending its own subscription, so the event must keep
  // the running handler alive until it returns. Removing it must not make this raise skip the
  // handler behind it either.
  once.Subscribe(Broadcaster::OnAnnounce, [&](int value) {
    once.Unsubscribe();
    calls.push_back("once " + std::to_string(value));
  });
  stays.Subscribe(Broadcaster::OnAnnounce,
                  [&](int value) { calls.push_back("stays " + std::to_string(value)); });
  Broadcaster::OnAnnounce.Invoke(1);
  Broadcaster::OnAnnounce.Invoke(2);
  EXPECT_EQ(calls, (Calls{"once 1", "stays 1", "stays 2"}));

  // The engine's end clears the class-level events; the stale subscription must not take the
  // next engine's handler with it when it goes.
  MakeEngine();
  calls.clear();
  engine::Subscription next;
  // The new handler is added before the stale one is ended, so a removal that mistook one for the
  // other would lose "next 3".
  next.Subscribe(Broadcaster::OnAnnounce,
                 [&](int value) { calls.push_back("next " + std::to_string(value)); });
  stays.Unsubscribe();
  Broadcaster::OnAnnounce.Invoke(3);
  EXPECT_EQ(calls, (Calls{"next 3"}));
}

}  // namespace
