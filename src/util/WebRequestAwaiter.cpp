#include "util/WebRequestAwaiter.h"

namespace lightfoot {

WebRequestAwaiter::WebRequestAwaiter(std::shared_ptr<engine::WebRequest> operation)
    : operation_(std::move(operation)), continuation_(std::make_shared<std::function<void()>>()) {
  // Subscribe to the completion at once; the continuation is filled in when someone awaits.
  operation_->OnCompleted([continuation = continuation_] {
    if (*continuation) (*continuation)();
  });
}

void WebRequestAwaiter::OnCompleted(std::function<void()> continuation) {
  if (IsCompleted()) {
    continuation();
    return;
  }
  *continuation_ = std::move(continuation);
}

WebRequestAwaiter GetAwaiter(std::shared_ptr<engine::WebRequest> operation) {
  return WebRequestAwaiter(std::move(operation));
}

}  // namespace lightfoot
