#pragma once

#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

// Closures posted from any thread run on the main thread at the start of the next frame, in the
// order they were posted. This is the only way worker threads (web requests, service layers, the
// ad network) hand results to game code.
class MainThreadQueue {
 public:
  MainThreadQueue();

  void Post(std::function<void()> action);
  // Runs everything posted so far; actions posted while draining wait for the next frame.
  void Drain();
  size_t Pending() const;
  bool IsMainThread() const { return std::this_thread::get_id() == mainThread_; }

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> pending_;
  std::vector<std::function<void()>> running_;
  std::thread::id mainThread_;
};

}  // namespace engine
