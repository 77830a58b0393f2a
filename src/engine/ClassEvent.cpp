#include "engine/ClassEvent.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace engine {
namespace {

// Built on the first registration, so it outlives every event that registers (static events
// are destroyed in the reverse order of their construction).
std::vector<std::pair<void*, ClassEvents::ClearFunction>>& Registered() {
  static std::vector<std::pair<void*, ClassEvents::ClearFunction>> events;
  return events;
}

}  // namespace

void ClassEvents::Add(void* event, ClearFunction clear) { Registered().emplace_back(event, clear); }

void ClassEvents::Remove(void* event) {
  std::erase_if(Registered(), [event](const auto& entry) { return entry.first == event; });
}

void ClassEvents::ClearAll() {
  for (auto& [event, clear] : Registered()) clear(event);
}

size_t ClassEvents::Count() { return Registered().size(); }

}  // namespace engine
