#pragma once

#include <coroutine>
#include <functional>
#include <memory>

#include "engine/WebRequest.h"

namespace lightfoot {

// Lets code wait for a web request: `co_await GetAwaiter(request)` in a routine (polled once per
// frame), or any coroutine through OnCompleted, which runs the continuation on the main thread
// when the request completes. The result is read from the request itself.
class WebRequestAwaiter {
 public:
  explicit WebRequestAwaiter(std::shared_ptr<engine::WebRequest> operation);

  bool IsCompleted() const { return operation_->IsDone(); }
  void OnCompleted(std::function<void()> continuation);
  void GetResult() const {}

  // The awaiter protocol, for coroutines other than engine routines.
  bool await_ready() const { return IsCompleted(); }
  void await_suspend(std::coroutine_handle<> handle) {
    OnCompleted([handle]() mutable { handle.resume(); });
  }
  void await_resume() const { GetResult(); }

  const std::shared_ptr<engine::WebRequest>& Operation() const { return operation_; }

 private:
  std::shared_ptr<engine::WebRequest> operation_;
  std::shared_ptr<std::function<void()>> continuation_;
};

WebRequestAwaiter GetAwaiter(std::shared_ptr<engine::WebRequest> operation);

}  // namespace lightfoot
