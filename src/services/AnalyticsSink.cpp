/*
 * Builds each event or revenue record as an ordered JSON object, turns it into one line of text
 * and appends it to the file. Both kinds of record end in AppendLine, which holds the mutex while
 * it opens the file on first use, rotates it when full, writes the line and reports the first
 * failure. The descriptor and the running size carry over from one line to the next.
 */
#include "services/AnalyticsSink.h"

#include <chrono>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/AtomicFile.h"
#include "engine/Log.h"

namespace lightfoot {
namespace {

using ordered_json = nlohmann::ordered_json;

std::string UtcNow() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  // The remainder is the part below a second: 1714564800123 ms gives 123, printed as ".123".
  const auto milliseconds = duration_cast<std::chrono::milliseconds>(now.time_since_epoch()) % 1000;
  const std::time_t seconds = system_clock::to_time_t(now);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", utc.tm_year + 1900,
                     utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                     static_cast<int>(milliseconds.count()));
}

// Invalid UTF-8 in a name or value is replaced rather than refused, so an event is never lost.
std::string Serialise(const ordered_json& line) {
  return line.dump(-1, ' ', false, ordered_json::error_handler_t::replace) + '\n';
}

}  // namespace

AnalyticsSink::AnalyticsSink(std::string filePath, std::size_t maxBytes, int keep)
    : filePath_(std::move(filePath)), maxBytes_(maxBytes), keep_(keep) {}

AnalyticsSink::~AnalyticsSink() {
  if (fd_ >= 0) ::close(fd_);
}

void AnalyticsSink::LogEvent(std::string_view name) { LogEvent(name, {}); }

void AnalyticsSink::LogEvent(std::string_view name, const Parameters& parameters) {
  ordered_json line;
  line["name"] = name;
  ordered_json values = ordered_json::object();
  for (const auto& parameter : parameters) {
    const std::string& key = parameter.first;
    // The visit keeps the stored type, so text is quoted and a double stays a number. A repeated
    // key overwrites the earlier value.
    std::visit([&values, &key](const auto& v) { values[key] = v; }, parameter.second);
  }
  line["parameters"] = std::move(values);
  line["time"] = UtcNow();
  AppendLine(Serialise(line));
}

void AnalyticsSink::LogRevenue(double price, std::string_view currency,
                               std::string_view productId) {
  ordered_json revenue;
  revenue["price"] = price;
  revenue["currency"] = currency;
  revenue["productId"] = productId;
  revenue["receipt"] = {{"data", ""}, {"signature", ""}, {"transactionId", ""}};
  ordered_json line;
  line["revenue"] = std::move(revenue);
  line["time"] = UtcNow();
  AppendLine(Serialise(line));
}

void AnalyticsSink::Open() {
  // Set even when the open fails, so later lines do not try again and are dropped.
  opened_ = true;
  fd_ = ::open(filePath_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd_ < 0) {
    openError_ = errno;
    return;
  }
  struct stat info = {};
  // Starts from the bytes already there, so the size limit also covers lines from earlier runs.
  size_ = ::fstat(fd_, &info) == 0 ? static_cast<std::size_t>(info.st_size) : 0;
}

void AnalyticsSink::AppendLine(std::string line) {
  std::lock_guard lock(mutex_);
  if (!opened_) Open();
  // With a limit of 100 and 90 bytes in the file, a 10-byte line still fits and an 11-byte line
  // rotates. An empty file takes a line of any length, since rotating would not make room.
  if (fd_ >= 0 && size_ > 0 && size_ + line.size() > maxBytes_) {
    ::close(fd_);
    engine::RotateFiles(filePath_, keep_);
    Open();
  }
  const char* failure = nullptr;
  int error = 0;
  if (fd_ < 0) {
    failure = "cannot open";
    error = openError_;
  } else {
    // One write per line: with O_APPEND the line lands whole at the end of the file.
    ssize_t written;
    // EINTR means nothing was written, so repeating the call cannot duplicate the line.
    do {
      written = ::write(fd_, line.data(), line.size());
    } while (written < 0 && errno == EINTR);
    if (written < 0) {
      failure = "cannot write";
      error = errno;
    } else if (static_cast<size_t>(written) != line.size()) {
      failure = "short write to";
      // A short write sets no errno, so ENOSPC supplies the text for the warning.
      error = ENOSPC;
    }
    if (written > 0) size_ += static_cast<std::size_t>(written);
  }
  if (!failure || warned_) return;
  warned_ = true;
  engine::Log::Warning("Analytics {0} {1}: {2}; events are dropped", failure, filePath_,
                       std::strerror(error));
}

}  // namespace lightfoot
