#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Threads.h"
#include "engine/WebRequest.h"

namespace lightfoot {

// Stands in for the remote-configuration service: typed defaults, a fetch of a JSON object of
// values from the configured source (an https address, an http address on this machine, or a
// file), and an activation that makes the fetched values current. Values are read through typed
// getters that fall back to the default of a key that the active values lack.
//
// Threads: the fetch runs on a worker thread of this object, which only stores what it read and
// sets the finished flags under a mutex; there are no callbacks. Everything else runs on the main
// thread, which polls IsFetchFinished() and FetchSucceeded() once a frame. Destroying the service
// stops a fetch in flight (within about a second) and waits for its worker.
//
// A failed fetch (no source, no network, an error status, an unreadable or malformed answer) still
// finishes, with FetchSucceeded() false, so the caller can go on; the values active before it stay
// active.
class RemoteConfigService {
 public:
  using Value = std::variant<bool, std::int64_t, double, std::string>;

  // A key with its built-in value. The value's type is the key's type; fetched values of another
  // type are ignored. Numbers may be limited to an inclusive range.
  struct Default {
    std::string key;
    Value value;
    std::optional<double> minimum = std::nullopt;
    std::optional<double> maximum = std::nullopt;
  };

  static constexpr std::size_t MaxSourceBytes = 1024 * 1024;

  // `source`: an https address, an http address of 127.0.0.1, localhost or [::1], or a file
  // path; `timeoutSeconds`: for a fetch over the network.
  // Without `onWorker` (a build with no threads) a file is read at once by FetchAsync and a web
  // address is fetched by a web request that finishes on the main thread.
  RemoteConfigService(std::string source, float timeoutSeconds,
                      bool onWorker = engine::HasWorkerThreads);
  ~RemoteConfigService();
  RemoteConfigService(const RemoteConfigService&) = delete;
  RemoteConfigService& operator=(const RemoteConfigService&) = delete;

  // Replaces the table of defaults. Set them before the first fetch; active values are kept.
  void SetDefaults(std::vector<Default> defaults);

  // Starts reading the source on the worker thread. Returns false (and does nothing) while an
  // earlier fetch is still running.
  bool FetchAsync();
  bool IsFetchFinished() const;
  bool FetchSucceeded() const;  // meaningful once finished
  std::string FetchError() const;

  // Makes the values of the last successful fetch current, replacing the active ones. Values of
  // unknown keys are skipped; values of the wrong type or out of range are ignored with a warning,
  // so the key keeps its default. Returns false when there was nothing new to activate.
  bool Activate();

  // The active value of `key`, or its default. An unknown key, or a getter of another type than
  // the key's, gives false, 0, 0.0 or "" with a warning. Integers are read as doubles on request;
  // GetString gives any value as text.
  bool GetBoolean(const std::string& key) const;
  std::int64_t GetInteger(const std::string& key) const;
  double GetDouble(const std::string& key) const;
  std::string GetString(const std::string& key) const;
  // A value as GetString gives it: bools as "true" and "false", numbers in decimal.
  static std::string ToText(const Value& value);

  const std::string& Source() const { return source_; }

 private:
  // The implicit destructor is not a throw risk: json's destructor moves nested values into a
  // vector before freeing them, which throws only when memory runs out.
  struct FetchResult {  // NOLINT(bugprone-exception-escape)
    bool succeeded = false;
    nlohmann::json values;  // a JSON object when succeeded
    std::string error;
  };

  FetchResult ReadSource() const;
  static FetchResult FromResponse(engine::WebRequest::Result outcome, const std::string& error,
                                  const std::string& body);
  static FetchResult ParseAnswer(const std::string& body);
  void Store(FetchResult result);
  const Default* FindDefault(const std::string& key) const;
  const Value* Current(const std::string& key) const;

  std::string source_;
  float timeoutSeconds_;
  bool onWorker_;

  // Main thread only.
  std::vector<Default> defaults_;
  std::map<std::string, Value> active_;

  // Shared with the worker.
  mutable std::mutex mutex_;
  bool fetchRunning_ = false;
  bool fetchFinished_ = false;
  bool fetchSucceeded_ = false;
  bool fetchedPending_ = false;  // a successful fetch waits for activation
  nlohmann::json fetched_;
  std::string fetchError_;

  std::atomic<bool> stop_{false};
  std::thread worker_;
  std::shared_ptr<engine::WebRequest> request_;  // without a worker: the fetch of a web address
};

}  // namespace lightfoot
