/*
 * Runs GET requests away from the caller and brings their outcome back to the main thread. Get
 * starts the transfer, whose result is posted to the queue; draining the queue calls Finish, which
 * stores the response and runs the callbacks. The request and its transfer share only two atomic
 * flags, one to ask for a stop and one to report the end, so either side may go first.
 */
#include "engine/WebRequest.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <mutex>
#include <string_view>
#include <thread>
#include <utility>

#include "engine/Log.h"
#include "engine/Threads.h"

namespace engine {
namespace {

// The worker threads of all requests. Finished workers are joined when the next request starts;
// the rest are told to stop and joined when the program exits.
class RequestWorkers {
 public:
  static RequestWorkers& Instance() {
    static RequestWorkers workers;
    return workers;
  }

  // `finished` is set once `work` has returned.
  void Start(std::shared_ptr<std::atomic<bool>> stop, std::shared_ptr<std::atomic<bool>> finished,
             std::function<void()> work) {
    std::lock_guard lock(mutex_);
    // A thread must be joined before its object is destroyed, or the program terminates. The flag
    // is the last thing a worker sets, so this join hardly blocks.
    std::erase_if(workers_, [](Worker& worker) {
      if (!worker.finished->load()) return false;
      worker.thread.join();
      return true;
    });
    // An exception leaving `work` would end the program, so it has to handle its own failures.
    workers_.push_back({std::thread([work = std::move(work), finished] {
                          work();
                          finished->store(true);
                        }),
                        std::move(stop), finished});
  }

  ~RequestWorkers() {
    std::vector<Worker> running;
    {
      std::lock_guard lock(mutex_);
      running.swap(workers_);
    }
    // All workers are told to stop before the first join, so their waits overlap instead of adding
    // up.
    for (auto& worker : running) worker.stop->store(true);
    for (auto& worker : running) worker.thread.join();
  }

 private:
  // libcurl (and with it the TLS library) is set up before this object is complete, so the TLS
  // library's exit-time clean-up runs after the workers have been joined.
  RequestWorkers() { WebRequest::InitializeTransport(); }

  struct Worker {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> stop;
    std::shared_ptr<std::atomic<bool>> finished;
  };
  std::mutex mutex_;
  std::vector<Worker> workers_;
};

}  // namespace

WebRequest::Response WebRequest::Response::Failed(Result result, std::string error, long code) {
  Response response;
  response.result = result;
  response.responseCode = code;
  response.error = std::move(error);
  return response;
}

const char* WebRequestResultName(WebRequest::Result result) {
  switch (result) {
    case WebRequest::Result::InProgress:
      return "InProgress";
    case WebRequest::Result::Success:
      return "Success";
    case WebRequest::Result::ConnectionError:
      return "ConnectionError";
    case WebRequest::Result::ProtocolError:
      return "ProtocolError";
    case WebRequest::Result::DataProcessingError:
      return "DataProcessingError";
  }
  return "InProgress";
}

bool WebRequest::IsAllowedAddress(const std::string& url) {
  if (url.rfind("https://", 0) == 0) return true;
  constexpr std::string_view scheme = "http://";
  if (url.rfind(scheme, 0) != 0) return false;
  const std::string_view rest = std::string_view(url).substr(scheme.size());
  // Only the part before the path, query or fragment names the host, so an "@" in the path does no
  // harm.
  const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  if (authority.find('@') != std::string_view::npos) return false;
  std::string_view host = authority;
  // Handled before the port is split off, because this address contains colons itself.
  // "[::1]:8080" leaves ":8080" and passes; "[::1]x" is refused.
  if (host.rfind("[::1]", 0) == 0) {
    host = host.substr(5);
    return host.empty() || host.front() == ':';
  }
  // The whole name must match: "localhost:8080" passes, "localhost.test" does not.
  const std::string_view name = host.substr(0, host.find(':'));
  return name == "127.0.0.1" || name == "localhost";
}

WebRequest::WebRequest(std::string url)
    : url_(std::move(url)),
      stop_(std::make_shared<std::atomic<bool>>(false)),
      transferEnded_(std::make_shared<std::atomic<bool>>(false)) {}

WebRequest::~WebRequest() { stop_->store(true); }

std::shared_ptr<WebRequest> WebRequest::Get(std::string url, float timeoutSeconds,
                                            std::shared_ptr<MainThreadQueue> queue) {
  std::shared_ptr<WebRequest> request(new WebRequest(std::move(url)));
  if (!queue) {
    request->Finish(
        WebRequest::Response::Failed(Result::ConnectionError, "No main-thread queue to finish on"));
    request->transferEnded_->store(true);
    return request;
  }
  // A strong reference here would keep a dropped request alive, and its destructor, which raises
  // the stop flag, would not run.
  std::weak_ptr<WebRequest> weakRequest = request;
  std::weak_ptr<MainThreadQueue> weakQueue = queue;
  auto deliver = [stop = request->stop_, weakRequest, weakQueue](Response response) {
    if (stop->load()) return;  // nobody waits for it any more
    if (auto target = weakQueue.lock()) {
      target->Post([weakRequest, response = std::move(response)]() mutable {
        // The request may be dropped between posting and draining, so it is looked up again. The
        // lock also keeps it alive while its callbacks run.
        if (auto finished = weakRequest.lock()) finished->Finish(std::move(response));
      });
    }
  };
#if LF_WORKER_THREADS
  RequestWorkers::Instance().Start(
      request->stop_, request->transferEnded_,
      [url = request->url_, timeoutSeconds, stop = request->stop_, deliver] {
        // The lambda owns `stop`, so the raw pointer stays valid for the whole transfer. Delivery
        // comes before the end flag is set, as HasTransferEnded promises.
        deliver(Perform(url, timeoutSeconds, stop.get()));
      });
#else
  PerformAsync(request->url_, timeoutSeconds,
               [deliver, ended = request->transferEnded_](Response response) {
                 deliver(std::move(response));
                 ended->store(true);
               });
#endif
  return request;
}

void WebRequest::OnCompleted(std::function<void()> callback) {
  // Calling an empty std::function would throw.
  if (!callback) return;
  if (IsDone()) {
    callback();
    return;
  }
  callbacks_.push_back(std::move(callback));
}

void WebRequest::Finish(Response response) {
  // Stored first, so callbacks see IsDone() as true, and one that calls OnCompleted has its new
  // callback run at once.
  response_ = std::move(response);
  // Moved to a local list, so the loop does not depend on the member while callbacks run.
  auto callbacks = std::move(callbacks_);
  callbacks_.clear();
  for (auto& callback : callbacks) {
    // One failing listener must not keep the others from hearing about the outcome.
    try {
      callback();
    } catch (const std::exception& e) {
      Log::Error("A web request completion handler failed: {0}", e.what());
    }
  }
}

}  // namespace engine
