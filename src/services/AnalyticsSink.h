#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace lightfoot {

// Stands in for an analytics service: every event becomes one JSON line appended to a file in the
// data folder,
//   {"name":"level_start","parameters":{"level":"3"},"time":"2024-05-01T12:00:00.123Z"}
// with the parameters in the order given and the time in UTC. Game events carry texts only (the
// caller converts numbers and bools); a number is kept only where the service takes one (the ad
// revenue value). Each line is written with one append, so lines from several writers or an
// interrupted run never interleave. When a line would take the file past `maxBytes`, the file is
// rotated ("<file>.1", ... up to `keep` old files, the oldest dropped) and a new one started.
// Safe to call from any thread.
class AnalyticsSink {
 public:
  using Value = std::variant<std::string, double>;
  using Parameters = std::vector<std::pair<std::string, Value>>;

  static constexpr std::size_t DefaultMaxBytes = 1024 * 1024;
  static constexpr int DefaultKeptFiles = 3;

  // The file is created on the first event.
  explicit AnalyticsSink(std::string filePath, std::size_t maxBytes = DefaultMaxBytes,
                         int keep = DefaultKeptFiles);
  ~AnalyticsSink();
  AnalyticsSink(const AnalyticsSink&) = delete;
  AnalyticsSink& operator=(const AnalyticsSink&) = delete;

  void LogEvent(std::string_view name);
  void LogEvent(std::string_view name, const Parameters& parameters);

  // The revenue record of a paid advertisement (the second service's report):
  //   {"revenue":{"price":0.0012,"currency":"USD","productId":"...",
  //               "receipt":{"data":"","signature":"","transactionId":""}},"time":"..."}
  void LogRevenue(double price, std::string_view currency, std::string_view productId);

  const std::string& FilePath() const { return filePath_; }

 private:
  void AppendLine(std::string line);
  void Open();  // with mutex_ held

  std::string filePath_;
  std::size_t maxBytes_;
  int keep_;
  std::mutex mutex_;  // the file, its size and the warning
  bool opened_ = false;
  int fd_ = -1;
  int openError_ = 0;
  std::size_t size_ = 0;
  bool warned_ = false;  // a failure to write has been reported
};

}  // namespace lightfoot
