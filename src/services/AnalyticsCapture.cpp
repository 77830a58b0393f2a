/*
 * Keeps a list of the captures now alive and copies each recorded event into all of them.
 * Construction and destruction maintain the list, and the queries then read only the capture's own
 * events, in the order recorded.
 */
#include "services/AnalyticsCapture.h"

#include <algorithm>

namespace lightfoot {
namespace {

// A function-local static is built on first use, so a capture constructed during static
// initialisation still finds a valid list.
std::vector<AnalyticsCapture*>& LiveCaptures() {
  static std::vector<AnalyticsCapture*> captures;
  return captures;
}

}  // namespace

std::optional<std::string> AnalyticsCapture::Event::Parameter(std::string_view key) const {
  if (!parameters) return std::nullopt;
  for (const auto& [parameter, value] : *parameters)
    if (parameter == key) return value.Text();
  return std::nullopt;
}

AnalyticsCapture::AnalyticsCapture() { LiveCaptures().push_back(this); }

AnalyticsCapture::~AnalyticsCapture() { std::erase(LiveCaptures(), this); }

std::vector<std::string> AnalyticsCapture::Names() const {
  std::vector<std::string> names;
  names.reserve(events_.size());
  for (const auto& event : events_) names.push_back(event.name);
  return names;
}

int AnalyticsCapture::Count(std::string_view name) const {
  return static_cast<int>(std::count_if(events_.begin(), events_.end(),
                                        [name](const Event& e) { return e.name == name; }));
}

std::optional<AnalyticsCapture::Event> AnalyticsCapture::Last(std::string_view name) const {
  // Searches from the back, so the first match is the newest. The result is a copy that outlives
  // Clear.
  for (auto it = events_.rbegin(); it != events_.rend(); ++it)
    if (it->name == name) return *it;
  return std::nullopt;
}

void AnalyticsCapture::Record(std::string_view name,
                              const std::optional<EventParameters>& parameters) {
  // Without a live capture the loop does nothing and the event is not kept.
  for (AnalyticsCapture* capture : LiveCaptures())
    capture->events_.push_back({std::string(name), parameters});
}

}  // namespace lightfoot
