#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

// A multicast event: handlers run in the order they were added. Add returns an id that removes the
// handler again; a listener keeps it in an engine::Subscription (engine/Subscription.h), which
// removes the handler when the listener goes and before the listener adds it again. Handlers
// added or removed while the event is being raised take effect from the next raise (the raise
// walks a copy), so a handler may safely unsubscribe itself.
template <typename... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;
  using Id = std::uint64_t;

  Id Add(Handler handler) {
    Id id = nextId_++;
    handlers_.emplace_back(id, std::move(handler));
    return id;
  }

  // Removes the handler; unknown or zero ids are ignored.
  void Remove(Id id) {
    std::erase_if(handlers_, [id](const auto& entry) { return entry.first == id; });
  }

  void Clear() { handlers_.clear(); }
  bool Empty() const { return handlers_.empty(); }
  size_t Count() const { return handlers_.size(); }

  void Invoke(Args... args) const {
    if (handlers_.empty()) return;
    auto snapshot = handlers_;
    for (auto& [id, handler] : snapshot) handler(args...);
  }

 private:
  std::vector<std::pair<Id, Handler>> handlers_;
  Id nextId_ = 1;
};

}  // namespace engine
