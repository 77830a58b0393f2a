#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <variant>

namespace engine {

// What a suspended routine waits for. Every wait but EndOfFrame is checked from the next frame's
// routine pass on, so a routine never resumes twice in one pass.
struct WaitForSeconds {  // game time: stands still while the time scale is 0
  float seconds;
};
struct WaitForSecondsRealtime {  // real time: runs on whatever the time scale
  float seconds;
};
struct NextFrame {};
struct EndOfFrame {};  // resumes in this frame's end-of-frame pass
struct WaitUntil {
  std::function<bool()> condition;
};
struct WaitWhile {
  std::function<bool()> condition;
};

namespace detail {

struct GameTimeWait {
  double until;
};
struct RealTimeWait {
  double until;
};
struct ConditionWait {
  std::function<bool()> ready;
};
struct NoWait {};
using Wait = std::variant<NoWait, NextFrame, EndOfFrame, GameTimeWait, RealTimeWait, ConditionWait>;

// Shared by a routine and the routines it awaits: the innermost running coroutine and its wait.
struct RoutineState {
  std::coroutine_handle<> leaf;
  Wait wait;
  std::uint64_t suspendFrame = 0;
  bool done = false;
  bool failed = false;
};

// Clock readings the awaiters need; provided by the scheduler of the running engine.
double GameClock();
double RealClock();
std::uint64_t FrameClock();

}  // namespace detail

// A routine: a C++20 coroutine owned by a component, started with Component::StartRoutine and
// resumed by the engine across frames. It runs synchronously up to its first co_await. Inside,
// `co_await WaitForSeconds{0.5f}`, `co_await NextFrame{}`, `co_await EndOfFrame{}`,
// `co_await WaitUntil{[&] { return ready; }}`, `co_await OtherRoutine()` (runs it nested and
// continues when it ends), or co_await anything with `IsCompleted()` (polled once per frame).
// A routine ends when its body returns, when it is stopped, or when its owner is disabled,
// deactivated or destroyed; an exception ends it and is logged as an error.
class [[nodiscard]] Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle handle) noexcept;
    void await_resume() const noexcept {}
  };

  template <typename Wait>
  struct WaitAwaiter {
    detail::RoutineState* state;
    detail::Wait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) noexcept {
      state->wait = std::move(wait);
      state->suspendFrame = detail::FrameClock();
    }
    void await_resume() const noexcept {}
  };

  struct NestedAwaiter;

  struct promise_type {
    detail::RoutineState* state = nullptr;
    std::coroutine_handle<> continuation;  // the awaiting parent of a nested routine

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    WaitAwaiter<WaitForSeconds> await_transform(WaitForSeconds wait) {
      return {state, detail::GameTimeWait{detail::GameClock() + wait.seconds}};
    }
    WaitAwaiter<WaitForSecondsRealtime> await_transform(WaitForSecondsRealtime wait) {
      return {state, detail::RealTimeWait{detail::RealClock() + wait.seconds}};
    }
    WaitAwaiter<NextFrame> await_transform(NextFrame) { return {state, NextFrame{}}; }
    WaitAwaiter<EndOfFrame> await_transform(EndOfFrame) { return {state, EndOfFrame{}}; }
    WaitAwaiter<WaitUntil> await_transform(WaitUntil wait) {
      return {state, detail::ConditionWait{std::move(wait.condition)}};
    }
    WaitAwaiter<WaitWhile> await_transform(WaitWhile wait) {
      return {state, detail::ConditionWait{
                         [condition = std::move(wait.condition)] { return !condition(); }}};
    }
    NestedAwaiter await_transform(Routine child);
    // Anything that tells when it is done: polled each frame, e.g. a web request awaiter.
    template <typename Awaitable>
    requires requires(Awaitable& a) {
      { a.IsCompleted() } -> std::convertible_to<bool>;
    }
    WaitAwaiter<Awaitable> await_transform(Awaitable&& awaitable) {
      auto shared = std::make_shared<std::decay_t<Awaitable>>(std::forward<Awaitable>(awaitable));
      return {state, detail::ConditionWait{[shared] { return bool(shared->IsCompleted()); }}};
    }
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool Valid() const { return bool(handle_); }

 private:
  friend class RoutineScheduler;
  explicit Routine(Handle handle) : handle_(handle) {}
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }

  Handle handle_;
};

struct Routine::NestedAwaiter {
  Routine child;
  bool await_ready() const noexcept { return !child.handle_; }
  std::coroutine_handle<> await_suspend(Handle parent) noexcept;
  void await_resume() const noexcept {}
};

inline Routine::NestedAwaiter Routine::promise_type::await_transform(Routine child) {
  return {std::move(child)};
}

// Identifies one started routine, so it can be stopped; 0 is "none".
struct RoutineHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

}  // namespace engine
