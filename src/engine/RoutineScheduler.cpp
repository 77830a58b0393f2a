/*
 * Steps coroutines and delayed calls from two passes per frame. Start runs a routine up to its
 * first wait; the awaiters record that wait and the innermost coroutine in the entry's
 * RoutineState, and RunDue or RunEndOfFrame reads them to decide whether to call Resume. Stopping
 * and cancelling set flags, and entries are removed once passDepth_ is back at 0, so the index
 * loops keep their place. Times and frame numbers come from Engine::Current().
 */
#include "engine/RoutineScheduler.h"

#include <algorithm>
#include <exception>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace engine {

namespace detail {
double GameClock() { return Engine::Current().GetTime().time; }
double RealClock() { return Engine::Current().GetTime().realtimeSinceStartup; }
std::uint64_t FrameClock() { return Engine::Current().GetTime().frameCount; }
}  // namespace detail

// A nested routine that ends normally continues its parent at once, in the same pass. After an
// exception the parent is not resumed: the entry is marked done, and Compact later destroys the
// whole chain. The no-op handle gives control back to Resume.
std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle handle) noexcept {
  promise_type& promise = handle.promise();
  detail::RoutineState* state = promise.state;
  if (promise.continuation && !state->failed) {
    state->leaf = promise.continuation;
    return promise.continuation;
  }
  state->done = true;
  return std::noop_coroutine();
}

// Links the child to its parent and starts it by returning its handle. The leaf is now the child,
// so the scheduler resumes the innermost coroutine while the parent stays suspended.
std::coroutine_handle<> Routine::NestedAwaiter::await_suspend(Handle parent) noexcept {
  detail::RoutineState* state = parent.promise().state;
  child.handle_.promise().state = state;
  child.handle_.promise().continuation = parent;
  state->leaf = child.handle_;
  return child.handle_;
}

void Routine::promise_type::unhandled_exception() {
  // Set before the final suspend, where FinalAwaiter reads it to leave the parent suspended.
  state->failed = true;
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error("A routine failed: {0}", e.what());
  } catch (...) {
    Log::Error("A routine failed with an unknown exception");
  }
}

RoutineScheduler::~RoutineScheduler() { Clear(); }

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine, std::string name) {
  if (!routine.Valid()) return {};
  auto entry = std::make_unique<Entry>();
  entry->id = nextId_++;
  entry->owner = owner;
  entry->name = std::move(name);
  entry->root = std::move(routine);
  // Must come before Resume, as the awaiters write through this pointer. The entry is on the heap,
  // so its address holds when entries_ grows.
  entry->root.handle_.promise().state = &entry->state;
  entry->state.leaf = entry->root.handle_;
  Entry& started = *entry;
  entries_.push_back(std::move(entry));
  // Copied first, since Compact destroys a routine that already finished in Resume.
  RoutineHandle handle{started.id};
  Resume(started);
  if (passDepth_ == 0) Compact();
  return handle;
}

void RoutineScheduler::Resume(Entry& entry) {
  entry.state.wait = detail::NoWait{};
  // Keeps the passes from resuming this entry again, and Compact from destroying it, while its
  // code runs.
  entry.running = true;
  ++passDepth_;
  entry.state.leaf.resume();
  --passDepth_;
  entry.running = false;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  for (auto& entry : entries_)
    if (entry->id == handle.id) entry->stopped = true;
  if (passDepth_ == 0) Compact();
}

void RoutineScheduler::StopByName(const Component* owner, std::string_view name) {
  for (auto& entry : entries_)
    if (entry->owner == owner && entry->name == name) entry->stopped = true;
  if (passDepth_ == 0) Compact();
}

void RoutineScheduler::StopAll(const Component* owner) {
  for (auto& entry : entries_)
    if (entry->owner == owner) entry->stopped = true;
  if (passDepth_ == 0) Compact();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
  for (const auto& entry : entries_)
    if (entry->id == handle.id) return !entry->stopped && !entry->state.done;
  return false;
}

size_t RoutineScheduler::RoutineCount() const {
  return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [](const auto& e) {
    return !e->stopped && !e->state.done;
  }));
}

void RoutineScheduler::Invoke(Component* owner, std::string name, float delay, float rate,
                              std::function<void()> action) {
  calls_.push_back({owner, std::move(name), detail::GameClock() + delay, rate, detail::FrameClock(),
                    std::move(action), false});
}

void RoutineScheduler::CancelInvoke(const Component* owner, std::string_view name) {
  for (auto& call : calls_)
    if (call.owner == owner && call.name == name) call.cancelled = true;
}

void RoutineScheduler::CancelAllInvokes(const Component* owner) {
  for (auto& call : calls_)
    if (call.owner == owner) call.cancelled = true;
}

bool RoutineScheduler::IsInvoking(const Component* owner, std::string_view name) const {
  for (const auto& call : calls_)
    if (call.owner == owner && call.name == name && !call.cancelled) return true;
  return false;
}

void RoutineScheduler::RunDue() {
  const TimeState& time = Engine::Current().GetTime();
  ++passDepth_;
  // Routines started during this pass are appended and not due before the next frame.
  for (size_t i = 0; i < entries_.size(); ++i) {
    Entry& entry = *entries_[i];
    if (entry.stopped || entry.state.done || entry.running) continue;
    // A routine that began waiting in frame 10 is first checked in frame 11, even for a wait of 0
    // seconds.
    if (entry.state.suspendFrame >= time.frameCount) continue;
    bool due = std::visit(
        [&](auto& wait) -> bool {
          using W = std::decay_t<decltype(wait)>;
          if constexpr (std::is_same_v<W, detail::GameTimeWait>) {
            return time.time >= wait.until;
          } else if constexpr (std::is_same_v<W, detail::RealTimeWait>) {
            return time.realtimeSinceStartup >= wait.until;
          } else if constexpr (std::is_same_v<W, detail::ConditionWait>) {
            return wait.ready();
          } else if constexpr (std::is_same_v<W, EndOfFrame>) {
            return false;
          } else {
            return true;
          }
        },
        entry.state.wait);
    if (due) Resume(entry);
  }
  // Delayed calls: index loop, as a call may schedule more calls.
  for (size_t i = 0; i < calls_.size(); ++i) {
    if (calls_[i].cancelled || calls_[i].scheduledFrame >= time.frameCount) continue;
    if (time.time < calls_[i].due) continue;
    // Copied because the action may call Invoke, and growing calls_ would move the stored function
    // while it runs.
    std::function<void()> action = calls_[i].action;
    if (calls_[i].rate > 0) {
      // Counted from the old due time, with one call per pass: due 2.0 and rate 0.5 at time 3.2
      // runs once now, and the new due 2.5 runs in the next frame.
      calls_[i].due += calls_[i].rate;
    } else {
      // Set before the action runs, so this call no longer counts for IsInvoking inside it.
      calls_[i].cancelled = true;
    }
    action();
  }
  --passDepth_;
  std::erase_if(calls_, [](const Call& call) { return call.cancelled; });
  Compact();
}

void RoutineScheduler::RunEndOfFrame() {
  ++passDepth_;
  // The size is read again each time, so a routine started in this pass that already waits for
  // EndOfFrame is resumed in it too.
  for (size_t i = 0; i < entries_.size(); ++i) {
    Entry& entry = *entries_[i];
    if (entry.stopped || entry.state.done || entry.running) continue;
    if (std::holds_alternative<EndOfFrame>(entry.state.wait)) Resume(entry);
  }
  --passDepth_;
  Compact();
}

void RoutineScheduler::Compact() {
  std::erase_if(entries_, [](const auto& entry) {
    return !entry->running && (entry->stopped || entry->state.done);
  });
}

void RoutineScheduler::Clear() {
  for (auto& entry : entries_) entry->stopped = true;
  Compact();
  calls_.clear();
}

}  // namespace engine
