#pragma once

#include <cstdint>
#include <utility>

#include "engine/Event.h"

namespace engine {

// One handler on one event, held by the listener that added it and removed when that listener
// goes. A listener keeps one Subscription per event it hears, as a member:
//
//   stateSubscription_.Subscribe(GameManager::OnChangeGameState,
//                                [this](GameState state, GameState previous) { ... });
//
// The handler is removed by Unsubscribe, by the next Subscribe (which removes the old handler
// before it adds the new one, so a listener that subscribes on every start holds one handler,
// which then runs last), and when the subscription is destroyed with its owner.
//
// A subscription belongs to the object it lives in, because its handler nearly always captures
// that object. So it never passes to another object:
// - a copy starts empty (a component copied from a template, or from a live object, subscribes
//   for itself), and copying onto a subscription leaves its own handler in place;
// - moving out of a subscription removes its handler, whose owner is now a moved-from shell, and
//   the target starts empty (or keeps its own handler when assigned to). Keep subscriptions as
//   members, not in a container that moves its elements (a growing std::vector would remove them).
//
// The event must outlive the subscription. Class-level events (engine/ClassEvent.h) are statics
// and always do; when an engine's end has already cleared their handlers, the remove finds
// nothing and does nothing (ids are never reused). Unsubscribing from inside the handler while the
// event is being raised is safe: the raise walks a copy of the handlers.
class Subscription {
 public:
  Subscription() = default;
  Subscription(const Subscription& /*other*/) noexcept {}
  // A copy holds no handler, so assigning one (itself included) changes nothing.
  // NOLINTNEXTLINE(bugprone-unhandled-self-assignment)
  Subscription& operator=(const Subscription& /*other*/) noexcept { return *this; }
  Subscription(Subscription&& other) noexcept { other.Unsubscribe(); }
  Subscription& operator=(Subscription&& other) noexcept {
    if (&other != this) other.Unsubscribe();
    return *this;
  }
  ~Subscription() { Unsubscribe(); }

  // Removes the handler held so far, if any, then adds `handler` to `event` (last in its order).
  template <typename... Args>
  void Subscribe(Event<Args...>& event, typename Event<Args...>::Handler handler) {
    Unsubscribe();
    id_ = event.Add(std::move(handler));
    event_ = &event;
    remove_ = [](void* target, std::uint64_t id) {
      static_cast<Event<Args...>*>(target)->Remove(id);
    };
  }

  // Removes the handler; does nothing when none is held.
  void Unsubscribe() {
    if (event_) remove_(event_, id_);
    event_ = nullptr;
    remove_ = nullptr;
    id_ = 0;
  }

  // A handler was added and not removed through this subscription since.
  bool IsSubscribed() const { return event_ != nullptr; }

 private:
  void* event_ = nullptr;
  void (*remove_)(void* event, std::uint64_t id) = nullptr;
  std::uint64_t id_ = 0;
};

}  // namespace engine
