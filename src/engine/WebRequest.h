#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/MainThreadQueue.h"

namespace engine {

// An HTTP(S) GET with a time-out. The transfer runs on a worker thread through libcurl; its
// outcome is posted to the main-thread queue, so IsDone(), the result getters and the completion
// callbacks change only on the main thread, while the queue is drained. Create, read and subscribe
// on the main thread.
//
// Limits that keep a hostile or broken server harmless: TLS peers and host names are verified,
// only https anywhere and plain http with this machine are spoken (IsAllowedAddress), every
// redirect is held to the same rule and may not go from https down to http, at most MaxRedirects
// redirects are followed, and a body larger than MaxBodyBytes fails the request with
// DataProcessingError before it fills memory (compressed bodies are measured after
// decompression).
//
// Lifetime: dropping the last reference stops the transfer and its outcome is never delivered.
// The worker holds the queue only weakly: when the queue is gone the outcome is dropped and the
// request stays in progress. Workers are kept in one process-wide list and joined when the program
// exits, after being told to stop; libcurl notices the stop within about a second, and never later
// than the request's own time-out, so a request in flight delays the exit by at most that.
class WebRequest {
 public:
  enum class Result {
    InProgress,
    Success,
    ConnectionError,      // no connection, refused, time-out, TLS failure, bad address
    ProtocolError,        // HTTP status 400 or above, or too many redirects
    DataProcessingError,  // the body is too large or cannot be decoded
  };

  // What a finished transfer produced.
  struct Response {
    Result result = Result::InProgress;
    long responseCode = 0;  // HTTP status; 0 when no response arrived
    std::string text;       // the body (also for error statuses)
    std::string error;      // empty on success

    // A request that ended without a usable answer; `code` is the HTTP status when one came.
    static Response Failed(Result result, std::string error, long code = 0);
  };

  static constexpr std::size_t MaxBodyBytes = 4 * 1024 * 1024;
  static constexpr long MaxRedirects = 3;
  // A time-out that is zero, negative or not a number becomes the default; larger ones are capped
  // so that no worker can wait without end.
  static constexpr float DefaultTimeoutSeconds = 30.0f;
  static constexpr float MaxTimeoutSeconds = 600.0f;

  // Starts the request at once. With no queue the request finishes immediately with a
  // ConnectionError, since its outcome could never reach the main thread.
  static std::shared_ptr<WebRequest> Get(std::string url, float timeoutSeconds,
                                         std::shared_ptr<MainThreadQueue> queue);

  // The same transfer on the calling thread, for code that already runs on a worker of its own.
  // When `stop` is given and becomes true, the transfer is abandoned within about a second.
  static Response Perform(const std::string& url, float timeoutSeconds,
                          const std::atomic<bool>* stop = nullptr);

  // The transfer started on the calling thread without waiting for it, for a build without
  // threads: `done` is called on that thread when it ends. Only the browser's transport has it.
  static void PerformAsync(const std::string& url, float timeoutSeconds,
                           std::function<void(Response)> done);

  // Whether a request may go to `url`: https anywhere, plain http only with this machine
  // (localhost, 127.0.0.1, [::1]), where nothing lies on the way that could alter the answer. An
  // address with user details is refused, since "http://localhost@host" would reach "host".
  static bool IsAllowedAddress(const std::string& url);

  // Sets up libcurl once per process; thread-safe, and called by Get and Perform themselves.
  // Objects that run transfers on threads of their own call it when they are created, so that the
  // TLS library's clean-up at exit runs only after they are gone.
  static bool InitializeTransport();

  ~WebRequest();
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  const std::string& Url() const { return url_; }
  bool IsDone() const { return response_.result != Result::InProgress; }
  Result GetResult() const { return response_.result; }
  long ResponseCode() const { return response_.responseCode; }
  const std::string& Text() const { return response_.text; }
  const std::string& Error() const { return response_.error; }

  // Runs `callback` on the main thread once the request is done, or at once when it is already
  // done. Callbacks run in the order they were added.
  void OnCompleted(std::function<void()> callback);

  // The transfer has ended and its outcome was posted to the queue or dropped (queue gone,
  // request dropped). Set by the worker, so it may be read on any thread, and it becomes true
  // also for an outcome that will never be delivered; IsDone follows on the main thread.
  bool HasTransferEnded() const { return transferEnded_->load(); }

 private:
  explicit WebRequest(std::string url);
  void Finish(Response response);

  std::string url_;
  Response response_;
  std::vector<std::function<void()>> callbacks_;
  // Shared with the worker: set when nobody waits for the outcome any more.
  std::shared_ptr<std::atomic<bool>> stop_;
  // Shared with the worker: set by it once the outcome was posted or dropped.
  std::shared_ptr<std::atomic<bool>> transferEnded_;
};

const char* WebRequestResultName(WebRequest::Result result);

}  // namespace engine
