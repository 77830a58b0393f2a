#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "services/AnalyticsSink.h"
#include "services/PushMessaging.h"
#include "services/RemoteConfigService.h"
#include "services/ServiceSettings.h"

namespace lightfoot {

// The local stand-in for the hosted service suite, assembled from the service settings: the
// analytics service, the second analytics service (absent when the settings switch it off), the
// remote configuration and push messaging, all writing to the data folder. Create and use it on
// the main thread. The crash reporter is not part of it: it must be in place before any file is
// read, long before the suite's settings are known (FirebaseManager::InstallCrashReporter).
class ServiceSuite {
 public:
  ServiceSuite(const ServiceSettings& settings, std::string dataDir);
  ~ServiceSuite();  // waits for the dependency check
  ServiceSuite(const ServiceSuite&) = delete;
  ServiceSuite& operator=(const ServiceSuite&) = delete;

  // The suite's start-up check, on a worker thread (on the calling thread in a build without
  // threads): the data folder exists (it is created when missing) and is writable. It only sets the
  // two flags below, which the main thread polls. Later calls while the check runs, or after it
  // finished, do nothing.
  void CheckDependenciesAsync();
  bool IsDependencyCheckFinished() const { return checkFinished_.load(); }
  bool DependenciesAvailable() const { return dependenciesAvailable_.load(); }

  AnalyticsSink& Analytics() { return *analytics_; }
  // Null when the second analytics service is switched off.
  AnalyticsSink* SecondAnalytics() { return secondAnalytics_.get(); }
  RemoteConfigService& RemoteConfig() { return *remoteConfig_; }
  PushMessaging& Push() { return *push_; }
  const std::string& DataDir() const { return dataDir_; }

 private:
  std::string dataDir_;
  std::unique_ptr<AnalyticsSink> analytics_;
  std::unique_ptr<AnalyticsSink> secondAnalytics_;
  std::unique_ptr<RemoteConfigService> remoteConfig_;
  std::unique_ptr<PushMessaging> push_;

  bool checkStarted_ = false;
  std::thread checkWorker_;
  std::atomic<bool> checkFinished_{false};
  std::atomic<bool> dependenciesAvailable_{false};
};

}  // namespace lightfoot
