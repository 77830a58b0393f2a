/*
 * Passes each event to FirebaseManager, then to the second sink if there is one, then to the live
 * captures, and logs it last. Launch reporting runs as a routine that Initialize starts, and its
 * events take the same path through ReportEvent. A stored key decides between the two launch
 * events.
 */
#include "services/AnalyticEvents.h"

#include "engine/Log.h"
#include "engine/StoredSettings.h"

#include "services/AnalyticsCapture.h"
#include "services/AnalyticsSink.h"
#include "services/FirebaseManager.h"

namespace lightfoot {

void AnalyticEvents::Initialize() { StartRoutine(LaunchRoutine(), "Launch"); }

bool AnalyticEvents::IsInitialized() { return FirebaseManager::IsInitialized(); }

engine::Routine AnalyticEvents::LaunchRoutine() {
  co_await engine::WaitUntil{[] { return FirebaseManager::IsInitialized(); }};
  engine::Log::Info("Initialized analytics SDK");
  engine::StoredSettings& settings = engine::CurrentSettings();
  if (settings.HasKey(InitialLaunchKey)) {
    ReportEvent("start_app");
  } else {
    // Saved before the event is reported, so a run that stops in between counts as launched and
    // the next one sends "start_app".
    settings.SetInt(InitialLaunchKey, 1);
    settings.Save();
    ReportEvent("install_app");
  }
}

void AnalyticEvents::ReportEvent(const std::string& name) {
  FirebaseManager::ReportEvent(name, std::nullopt);
  if (AnalyticsSink* second = FirebaseManager::SecondAnalytics()) second->LogEvent(name);
  AnalyticsCapture::Record(name, std::nullopt);
  engine::Log::Info("Report event: {0}", name);
}

void AnalyticEvents::ReportEvent(const std::string& name, const Parameters& parameters) {
  FirebaseManager::ReportEvent(name, parameters);
  if (AnalyticsSink* second = FirebaseManager::SecondAnalytics()) {
    AnalyticsSink::Parameters texts;
    texts.reserve(parameters.size());
    // The sink could also hold a double, but text is passed here, so every game parameter becomes
    // a JSON string.
    for (const auto& [key, value] : parameters) texts.emplace_back(key, value.Text());
    second->LogEvent(name, texts);
  }
  AnalyticsCapture::Record(name, parameters);

  std::string list = "( ";
  for (const auto& [key, value] : parameters) list += fmt::format(" {0} = {1} ", key, value.Text());
  list += " )";
  engine::Log::Info("Report event: {0} {1}", name, list);
}

}  // namespace lightfoot
