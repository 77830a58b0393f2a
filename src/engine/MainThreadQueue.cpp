/*
 * Moves closures from posting threads to the main thread through two vectors: Post fills one under
 * the lock, while Drain swaps it out and runs it.
 */
#include "engine/MainThreadQueue.h"

#include "engine/Log.h"

namespace engine {

MainThreadQueue::MainThreadQueue() : mainThread_(std::this_thread::get_id()) {}

void MainThreadQueue::Post(std::function<void()> action) {
  std::lock_guard lock(mutex_);
  pending_.push_back(std::move(action));
}

void MainThreadQueue::Drain() {
  {
    std::lock_guard lock(mutex_);
    // The actions run after the lock is released, so they may call Post themselves.
    running_.swap(pending_);
  }
  for (auto& action : running_) {
    try {
      action();
    } catch (const std::exception& e) {
      Log::Error("A queued main-thread action failed: {0}", e.what());
    }
  }
  running_.clear();
}

size_t MainThreadQueue::Pending() const {
  std::lock_guard lock(mutex_);
  return pending_.size();
}

}  // namespace engine
