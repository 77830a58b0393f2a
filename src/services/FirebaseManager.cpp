/*
 * Runs the start-up of the service suite as a small state machine and gives the game static entry
 * points to it. Initialize starts the dependency check; then OnFrame, or FinishStartUp in a
 * waiting loop, sees that a worker's step has ended and calls OnDependenciesChecked and later
 * OnRemoteConfigFetched. Events reported before the first of these steps are queued, and
 * ReportEvent sends them in order once isInitialized is set. Remote-configuration reads fall back
 * to the built-in defaults while no suite exists.
 */
#include "services/FirebaseManager.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <system_error>
#include <thread>
#include <utility>

#include "engine/App.h"
#include "engine/Log.h"
#include "engine/Threads.h"

#include "services/AnalyticsCapture.h"
#include "services/AnalyticsSink.h"
#include "services/CrashReporter.h"
#include "services/RemoteConfigDefaults.h"
#include "services/ServiceSuite.h"

namespace lightfoot {

// Both are defined here, not inline in the header, because unique_ptr needs the complete type to
// destroy its object and the header only declares these classes.
std::unique_ptr<ServiceSuite> FirebaseManager::suite;
std::unique_ptr<CrashReporter> FirebaseManager::crash;

// Made on first use, so a key can be written before Configure or InstallCrashReporter has run.
// After Shutdown the next call makes a new reporter without keys.
CrashReporter& FirebaseManager::Crash() {
  if (!crash) crash = std::make_unique<CrashReporter>();
  return *crash;
}

bool FirebaseManager::InstallCrashReporter(const std::string& dataDir,
                                           const std::string& buildVersion) {
  // The error_code overload keeps a folder that cannot be created from throwing; Install is tried
  // either way and its result is the one returned.
  std::error_code error;
  std::filesystem::create_directories(dataDir, error);
  return Crash().Install(dataDir, buildVersion);
}

namespace {

AnalyticsSink::Parameters ToSinkParameters(const EventParameters& parameters) {
  AnalyticsSink::Parameters converted;
  converted.reserve(parameters.size());
  for (const auto& [name, value] : parameters) converted.emplace_back(name, value.Text());
  return converted;
}

// The built-in default of a key, for reads before the suite exists.
const RemoteConfigService::Value* BuiltInDefault(const std::string& key) {
  // Built once, on the first read, and not changed afterwards, so the returned pointers into it
  // stay valid.
  static const std::vector<RemoteConfigService::Default> defaults = RemoteConfigDefaults::Game();
  for (const auto& entry : defaults)
    if (entry.key == key) return &entry.value;
  return nullptr;
}

}  // namespace

void FirebaseManager::Configure(const ServiceSettings& settings, const std::string& dataDir,
                                const std::string& buildVersion, bool installCrashHandler) {
  // Assigning the new suite alone would construct it while the old one was still alive on the same
  // folder.
  suite.reset();  // the old suite's workers are joined first
  std::error_code error;
  std::filesystem::create_directories(dataDir, error);
  suite = std::make_unique<ServiceSuite>(settings, dataDir);
  // Reads before the first activation give the defaults, also before the suite has started.
  suite->RemoteConfig().SetDefaults(RemoteConfigDefaults::Game());
  if (installCrashHandler) Crash().Install(dataDir, buildVersion);

  // A suite replaced in the middle of the start-up picks the start-up up where it was.
  if (stage == Stage::CheckingDependencies) {
    suite->CheckDependenciesAsync();
  } else if (stage == Stage::FetchingRemoteConfig) {
    suite->RemoteConfig().FetchAsync();
  }

  if (auto report = CrashReporter::PendingReport(dataDir)) {
    // The path has to be logged as it is after the rename: "crash-5-7.txt" is shown as
    // "crash-5-7.txt.seen". If the rename fails, the old path is still the right one.
    std::string shown = *report;
    if (CrashReporter::DismissReport(*report)) shown += ".seen";
    engine::Log::Warning("The game crashed on an earlier run; the crash report is at {0}", shown);
  }
}

bool FirebaseManager::IsConfigured() { return suite != nullptr; }

// Returns the class to its state before Configure. Clearing delayedEventsRoutineStarted together
// with the stage lets a later Initialize start both the routine and the start-up again.
void FirebaseManager::Shutdown() {
  suite.reset();
  crash.reset();
  isInitialized = false;
  isFetchedRemoteConfig = false;
  delayedEvents.clear();
  delayedEventsRoutineStarted = false;
  stage = Stage::Idle;
  OnFetch.Clear();
}

ServiceSuite* FirebaseManager::Suite() { return suite.get(); }

AnalyticsSink* FirebaseManager::SecondAnalytics() {
  return suite ? suite->SecondAnalytics() : nullptr;
}

void FirebaseManager::ConfigureFromEngine() {
  const std::string dataDir = engine::App::DataPath();
  Configure(ServiceSettings::Load(engine::App::ContentPath(), dataDir), dataDir,
            engine::App::Version());
}

void FirebaseManager::Initialize() {
  // The queue itself exists from the start, so events reported even before this call are kept.
  if (!delayedEventsRoutineStarted) {
    delayedEventsRoutineStarted = true;
    StartRoutine(DelayedEventsRoutine(), "DelayedEvents");
  }
  // isInitialized stays false while the check runs, so the stage test is what stops a second call
  // from starting another check.
  if (isInitialized || stage != Stage::Idle) return;
  // Must come before the stage changes: Configure starts the check itself when it finds
  // CheckingDependencies, and the check would then be started twice.
  if (!suite) ConfigureFromEngine();
  stage = Stage::CheckingDependencies;
  suite->CheckDependenciesAsync();
}

void FirebaseManager::OnFrame() {
  if (!suite) return;
  // The stage is read once per call, so a frame takes at most one step, even if the fetch has
  // finished by the time the first step returns.
  switch (stage) {
    case Stage::CheckingDependencies:
      if (suite->IsDependencyCheckFinished()) OnDependenciesChecked();
      break;
    case Stage::FetchingRemoteConfig:
      if (suite->RemoteConfig().IsFetchFinished()) OnRemoteConfigFetched();
      break;
    case Stage::Idle:
    case Stage::Ready:
      break;
  }
}

bool FirebaseManager::FinishStartUp(double seconds) {
  using Clock = std::chrono::steady_clock;
  // A negative time counts as zero. The loop tests the deadline only after the two steps, so work
  // that has already finished is still taken with a time of 0.
  const Clock::time_point deadline =
      Clock::now() + std::chrono::duration_cast<Clock::duration>(
                         std::chrono::duration<double>(std::max(seconds, 0.0)));
  while (suite && engine::HasWorkerThreads) {
    if (stage == Stage::CheckingDependencies && suite->IsDependencyCheckFinished()) {
      OnDependenciesChecked();
    } else if (stage == Stage::FetchingRemoteConfig && suite->RemoteConfig().IsFetchFinished()) {
      // This moves the stage to Ready, and the next pass leaves the loop. An Idle stage leaves it
      // at once, since nothing has been started that could finish.
      OnRemoteConfigFetched();
    } else if (stage == Stage::Ready || stage == Stage::Idle || Clock::now() >= deadline) {
      break;
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  return isInitialized && isFetchedRemoteConfig;
}

void FirebaseManager::OnDependenciesChecked() {
  // The suite goes on whatever the check found: the game must not stall on it.
  PushMessaging& push = suite->Push();
  // The listeners are added before Start so that a token or message delivered early finds them in
  // place.
  push.OnTokenReceived.Add(
      [](const std::string& token) { engine::Log::Info("Received token {0}", token); });
  push.OnMessageReceived.Add([](const PushMessaging::Message& message) {
    engine::Log::Info("Received message {0} from {1}", message.text, message.from);
  });
  push.Start();
  // From here on ReportEvent sends directly, and the condition DelayedEventsRoutine waits for is
  // true.
  isInitialized = true;

  suite->RemoteConfig().SetDefaults(RemoteConfigDefaults::Game());
  stage = Stage::FetchingRemoteConfig;
  suite->RemoteConfig().FetchAsync();
}

void FirebaseManager::OnRemoteConfigFetched() {
  // A failed fetch has nothing to activate: the defaults (or an earlier fetch) stay active.
  suite->RemoteConfig().Activate();
  stage = Stage::Ready;
  isFetchedRemoteConfig = true;
  engine::Log::Info("Fetched remote config");
  // Raised last, so listeners already see the activated values and IsFetchedRemoteConfig returning
  // true.
  OnFetch.Invoke();
}

// Runs to its end once per start. If a ReportEvent call has emptied the queue before it wakes, it
// sends nothing.
engine::Routine FirebaseManager::DelayedEventsRoutine() {
  co_await engine::WaitUntil{[] { return isInitialized; }};
  SendDelayedEvents();
}

void FirebaseManager::SendDelayedEvents() {
  // Taken out first: ReportEvent sends at once now, and must not find them queued again.
  std::vector<DelayedEvent> queued = std::move(delayedEvents);
  // The queue must be empty before the loop, because ReportEvent calls this function again
  // whenever it is not.
  delayedEvents.clear();
  for (const auto& event : queued) ReportEvent(event.message, event.parameters);
}

void FirebaseManager::ReportEvent(const std::string& message,
                                  const std::optional<EventParameters>& parameters) {
  if (!isInitialized) {
    delayedEvents.push_back({message, parameters});
    return;
  }
  // The suite may have started earlier in this frame than the delayed-events routine runs; the
  // queued events go first so that events arrive in the order they were reported.
  if (!delayedEvents.empty()) SendDelayedEvents();
  Send(message, parameters);
}

void FirebaseManager::Send(const std::string& message,
                           const std::optional<EventParameters>& parameters) {
  if (!suite) return;
  // An empty list is not the same as none: it still goes out through the call with parameters.
  if (parameters) {
    suite->Analytics().LogEvent(message, ToSinkParameters(*parameters));
  } else {
    suite->Analytics().LogEvent(message);
  }
}

void FirebaseManager::ReportRevenue(const std::string& adUnit, double value,
                                    const std::string& currency) {
  if (!isInitialized || !suite) return;
  suite->Analytics().LogEvent("ad_revenue", {{"source", std::string("AdMob")},
                                             {"ad_format", adUnit},
                                             {"value", value},
                                             {"currency", currency}});
  // Recorded only after the guard above, so a dropped event leaves no record. Names and order
  // match the event just sent and have to be changed together.
  AnalyticsCapture::Record(
      "ad_revenue",
      EventParameters{
          {"source", "AdMob"}, {"ad_format", adUnit}, {"value", value}, {"currency", currency}});
}

void FirebaseManager::SetCustomKey(std::string_view key, std::string_view value) {
  Crash().SetCustomKey(key, value);
}

std::optional<std::string> FirebaseManager::GetCustomKey(std::string_view key) {
  // Reads the pointer instead of calling Crash(), so that a mere query does not create a reporter.
  if (!crash) return std::nullopt;
  return crash->CustomKey(key);
}

// A key that has no built-in default either reads as an empty string while there is no suite.
std::string FirebaseManager::GetRemoteConfigString(const std::string& key) {
  if (suite) return suite->RemoteConfig().GetString(key);
  const RemoteConfigService::Value* value = BuiltInDefault(key);
  return value ? RemoteConfigService::ToText(*value) : std::string();
}

int FirebaseManager::GetRemoteConfigInteger(const std::string& key) {
  // Stays 0 when, without a suite, the key is unknown or its default is not an integer.
  std::int64_t value = 0;
  if (suite) {
    value = suite->RemoteConfig().GetInteger(key);
  } else if (const auto* entry = BuiltInDefault(key)) {
    if (const auto* integer = std::get_if<std::int64_t>(entry)) value = *integer;
  }
  // For example, 4294967297 (2^32 + 1) becomes 1.
  return static_cast<int>(value);  // wraps like the service's own 64-to-32-bit cast
}

bool FirebaseManager::GetRemoteConfigBoolean(const std::string& key) {
  if (suite) return suite->RemoteConfig().GetBoolean(key);
  const auto* entry = BuiltInDefault(key);
  // Without a suite, an unknown key or a default of another type reads as false.
  const bool* flag = entry ? std::get_if<bool>(entry) : nullptr;
  return flag && *flag;
}

// Logs the token held at this moment and does not wait for one; a token that comes later is logged
// by the listener added in OnDependenciesChecked.
void FirebaseManager::GetTokenAsync() {
  const std::string token = suite ? suite->Push().Token() : std::string();
  engine::Log::Info("Firebase messaging token: {0}", token);
}

void FirebaseManager::AuthorizationTrackingReceived(int status) {
  engine::Log::Info("Tracking status received: {0}", status);
}

}  // namespace lightfoot
