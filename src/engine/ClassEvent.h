#pragma once

#include <cstddef>

#include "engine/Event.h"

namespace engine {

// Every class-level event of the process (a static event member of a type, such as a manager's
// state change). One reset clears them all; the engine runs it when it is destroyed, so no
// handler added for one engine's scene is still called in the next one.
class ClassEvents {
 public:
  static void ClearAll();
  // The number of class-level events of the process.
  static size_t Count();

  using ClearFunction = void (*)(void* event);

 private:
  template <typename... Args>
  friend class ClassEvent;
  static void Add(void* event, ClearFunction clear);
  static void Remove(void* event);
};

// An event that is a static member of its owner: an Event that ClassEvents::ClearAll clears.
template <typename... Args>
class ClassEvent : public Event<Args...> {
 public:
  ClassEvent() {
    ClassEvents::Add(this, [](void* event) { static_cast<ClassEvent*>(event)->Clear(); });
  }
  ~ClassEvent() { ClassEvents::Remove(this); }
  ClassEvent(const ClassEvent&) = delete;
  ClassEvent& operator=(const ClassEvent&) = delete;
};

}  // namespace engine
