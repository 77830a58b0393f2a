/*
 * Builds the local services from the settings, with the analytics files in the data folder, and
 * checks once whether that folder can be written. The check reports through two atomic flags, and
 * the destructor joins its worker because the check reads this object's members.
 */
#include "services/ServiceSuite.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include <unistd.h>

#include "engine/Log.h"
#include "engine/Notices.h"
#include "engine/Threads.h"

namespace lightfoot {

ServiceSuite::ServiceSuite(const ServiceSettings& settings, std::string dataDir)
    : dataDir_(std::move(dataDir)) {
  namespace fs = std::filesystem;
  analytics_ =
      std::make_unique<AnalyticsSink>((fs::path(dataDir_) / settings.analyticsFile).string());
  if (settings.secondAnalyticsEnabled) {
    secondAnalytics_ = std::make_unique<AnalyticsSink>(
        (fs::path(dataDir_) / settings.secondAnalyticsFile).string());
  }
  remoteConfig_ = std::make_unique<RemoteConfigService>(settings.remoteConfigSource,
                                                        settings.remoteConfigTimeoutSeconds);
  push_ = std::make_unique<PushMessaging>(settings.pushToken, settings.pushMessages);
}

ServiceSuite::~ServiceSuite() {
  if (checkWorker_.joinable()) checkWorker_.join();
}

void ServiceSuite::CheckDependenciesAsync() {
  // A plain flag is enough, as the worker does not touch it. Starting a second worker over a
  // joinable thread would end the program.
  if (checkStarted_) return;
  checkStarted_ = true;
  auto check = [this] {
    std::error_code error;
    std::filesystem::create_directories(dataDir_, error);
    // The error code is tested because create_directories also returns false for a folder that
    // already exists.
    const bool writable = !error && ::access(dataDir_.c_str(), W_OK) == 0;
    if (!writable) {
      engine::Log::Warning("The data folder {0} cannot be written; service data will be lost",
                           dataDir_);
      engine::Notices::Post(engine::Notice{
          engine::UnwritableDataFolderNotice, engine::UnwritableDataFolderNoticeKey, {}});
    }
    // Stored before the finished flag, so a poller that sees the check finished reads its final
    // result.
    dependenciesAvailable_.store(writable);
    checkFinished_.store(true);
  };
  // Without threads the check is quick enough to run here; the caller still polls its flags.
  if constexpr (engine::HasWorkerThreads) {
    checkWorker_ = std::thread(check);
  } else {
    check();
  }
}

}  // namespace lightfoot
