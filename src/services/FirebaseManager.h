#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ClassEvent.h"
#include "engine/Event.h"

#include "services/EventValue.h"
#include "services/ServiceSettings.h"
#include "util/Singleton.h"

namespace lightfoot {

class AnalyticsSink;
class CrashReporter;
class ServiceSuite;

// The game's side of the hosted service suite: starts it, loads the remote configuration over its
// built-in defaults, holds analytics events that arrive before the suite is up and sends them
// afterwards, writes crash-reporter keys and reports ad revenue. One instance per game (kept across
// scene loads); its state is class-level, so any code can report events and keys.
//
// Threads: the suite's start-up check and the remote-configuration fetch run on worker threads of
// the local service layers and only set flags there. The instance polls those flags once a frame
// (OnFrame) and takes each next step on the main thread, so IsInitialized and
// IsFetchedRemoteConfig change, and OnFetch is raised, on the main thread only.
class FirebaseManager : public Singleton<FirebaseManager> {
 public:
  // An analytics event reported before the suite had started.
  struct DelayedEvent {
    std::string message;                        // the event name
    std::optional<EventParameters> parameters;  // none for an event without parameters
  };

  // Sets up the local service suite over the data folder (analytics files, crash reports) with
  // the given settings, and puts the crash handler in place when asked (the app does so as early
  // as it can; tests that fork their own crashes leave it off). Logs where the report of an
  // earlier crash lies, if there is one. Call once before Initialize; Initialize configures from
  // the engine's folders itself when nobody did. A later call replaces the suite (a start-up in
  // progress goes on with the new one; crash keys written so far are not carried over).
  static void Configure(const ServiceSettings& settings, const std::string& dataDir,
                        const std::string& buildVersion, bool installCrashHandler = true);
  // Puts the crash handler in place with reports going to `dataDir`. The app calls it before it
  // reads any file, so that a file that crashes the game leaves a report. Later calls (and
  // Configure) find it installed.
  static bool InstallCrashReporter(const std::string& dataDir, const std::string& buildVersion);
  static bool IsConfigured();
  // Ends the suite (its workers are joined) and forgets every class-level state: flags, queued
  // events, OnFetch listeners, the crash reporter and its keys. The app calls it on exit; tests
  // call it between tests.
  static void Shutdown();

  // Called by the start-up before any other service starts (and by the loading scene, which must
  // start the suite itself). Starts the delayed-events routine (once per game) and the suite's
  // start-up; later calls only find it started.
  void Initialize();

  static bool IsInitialized() { return isInitialized; }
  static bool IsFetchedRemoteConfig() { return isFetchedRemoteConfig; }

  // Raised on the main thread when the remote configuration has been fetched and activated (also
  // after a failed fetch, with the values active before it).
  static inline engine::ClassEvent<> OnFetch;

  // The active value of a remote-configuration key, or its built-in default.
  static std::string GetRemoteConfigString(const std::string& key);
  static int GetRemoteConfigInteger(const std::string& key);  // the 64-bit value cut to 32 bits
  static bool GetRemoteConfigBoolean(const std::string& key);

  // Writes a crash-reporter key. Keys written at any time, also before the suite exists or starts,
  // are in the report.
  static void SetCustomKey(std::string_view key, std::string_view value);
  // The key as the crash reporter holds it (cut to its slot size), if it was written.
  static std::optional<std::string> GetCustomKey(std::string_view key);

  // Sends one event to the first analytics service, or queues it before IsInitialized.
  static void ReportEvent(const std::string& message,
                          const std::optional<EventParameters>& parameters);
  // The "ad_revenue" event; dropped (not queued) before IsInitialized.
  static void ReportRevenue(const std::string& adUnit, double value, const std::string& currency);

  // Logs the push-messaging device token ("Firebase messaging token: ..."); empty until the
  // suite has delivered one.
  void GetTokenAsync();
  // Logs "Tracking status received: {0}" with the status number.
  void AuthorizationTrackingReceived(int status);

  // The events waiting for the suite, in the order they were reported.
  static const std::vector<DelayedEvent>& DelayedEvents() { return delayedEvents; }
  // The local service suite; null before Configure.
  static ServiceSuite* Suite();
  // The second analytics service; null when it is absent.
  static AnalyticsSink* SecondAnalytics();

  // Takes the next start-up step once the suite's worker has finished the current one.
  void OnFrame() override;
  // Takes the start-up's remaining steps in this call, waiting for the suite's workers, for at
  // most `seconds` of wall time; returns whether the suite has started and fetched. For a run of
  // fixed frames, whose frames must not depend on how soon the workers are scheduled. Without
  // worker threads (the browser) it waits for nothing.
  static bool FinishStartUp(double seconds);

 private:
  enum class Stage { Idle, CheckingDependencies, FetchingRemoteConfig, Ready };

  engine::Routine DelayedEventsRoutine();
  static void SendDelayedEvents();
  static void Send(const std::string& message, const std::optional<EventParameters>& parameters);
  static void ConfigureFromEngine();
  static void OnDependenciesChecked();
  static void OnRemoteConfigFetched();

  static inline bool isInitialized = false;
  static inline bool isFetchedRemoteConfig = false;
  static inline std::vector<DelayedEvent> delayedEvents;
  static inline bool delayedEventsRoutineStarted = false;
  static inline Stage stage = Stage::Idle;
  static std::unique_ptr<ServiceSuite> suite;
  // Lives apart from the suite: installed before the suite's settings are read, and keeps its
  // keys when the suite is replaced.
  static std::unique_ptr<CrashReporter> crash;
  static CrashReporter& Crash();
};

}  // namespace lightfoot
