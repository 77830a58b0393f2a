#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/EventValue.h"

namespace lightfoot {

// Collects every analytics event the game reports while it lives (what AnalyticEvents::ReportEvent
// is given, whether or not the suite has started, and every "ad_revenue" event that is sent), so
// tests can assert on events without reading the analytics files. Main thread only.
class AnalyticsCapture {
 public:
  struct Event {
    std::string name;
    std::optional<EventParameters> parameters;  // none for an event without parameters

    // The text of one parameter, if the event has it.
    std::optional<std::string> Parameter(std::string_view key) const;
  };

  AnalyticsCapture();
  ~AnalyticsCapture();
  AnalyticsCapture(const AnalyticsCapture&) = delete;
  AnalyticsCapture& operator=(const AnalyticsCapture&) = delete;

  const std::vector<Event>& Events() const { return events_; }
  std::vector<std::string> Names() const;
  int Count(std::string_view name) const;
  // The last event of that name, if any.
  std::optional<Event> Last(std::string_view name) const;
  void Clear() { events_.clear(); }

  // Hands an event to every live capture.
  static void Record(std::string_view name, const std::optional<EventParameters>& parameters);

 private:
  std::vector<Event> events_;
};

}  // namespace lightfoot
