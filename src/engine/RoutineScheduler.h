#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Routine.h"

namespace engine {

class Component;

// Runs the routines and the delayed calls of one scene. The scene calls RunDue in the routine pass
// of each frame and RunEndOfFrame in the end-of-frame pass. A routine stopped while it is itself
// running is destroyed as soon as it suspends, never while its frame is executing.
class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;
  ~RoutineScheduler();

  RoutineHandle Start(Component* owner, Routine routine, std::string name);
  void Stop(RoutineHandle handle);
  void StopByName(const Component* owner, std::string_view name);
  void StopAll(const Component* owner);
  bool IsRunning(RoutineHandle handle) const;
  size_t RoutineCount() const;

  // Delayed and repeated calls by name, on game time. A rate of 0 or less means "once".
  void Invoke(Component* owner, std::string name, float delay, float rate,
              std::function<void()> action);
  void CancelInvoke(const Component* owner, std::string_view name);
  void CancelAllInvokes(const Component* owner);
  bool IsInvoking(const Component* owner, std::string_view name) const;

  void RunDue();
  void RunEndOfFrame();
  void Clear();

 private:
  struct Entry {
    std::uint64_t id = 0;
    Component* owner = nullptr;
    std::string name;
    Routine root;
    detail::RoutineState state;
    bool running = false;
    bool stopped = false;
  };
  struct Call {
    Component* owner = nullptr;
    std::string name;
    double due = 0;
    float rate = 0;
    std::uint64_t scheduledFrame = 0;
    std::function<void()> action;
    bool cancelled = false;
  };

  void Resume(Entry& entry);
  void Compact();

  std::vector<std::unique_ptr<Entry>> entries_;
  std::vector<Call> calls_;
  std::uint64_t nextId_ = 1;
  int passDepth_ = 0;
};

}  // namespace engine
