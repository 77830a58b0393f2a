#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>

namespace engine {

enum class LogLevel { Info, Warning, Error };

const char* LogLevelName(LogLevel level);

// The engine's log. Lines are short sentences with "{0}"-style placeholders, formatted with fmt.
// Every line goes to each registered sink; the console sink is registered by the app, the file and
// capture sinks where wanted. Safe to call from any thread (worker threads log their failures).
class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;
  using SinkId = int;

  template <typename... Args>
  static void Info(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Info, fmt::format(format, std::forward<Args>(args)...));
  }
  template <typename... Args>
  static void Warning(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Warning, fmt::format(format, std::forward<Args>(args)...));
  }
  template <typename... Args>
  static void Error(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Error, fmt::format(format, std::forward<Args>(args)...));
  }

  static void Write(LogLevel level, std::string_view line);

  static SinkId AddSink(Sink sink);
  static void RemoveSink(SinkId id);

  // Console sink: information to stdout, warnings and errors to stderr, with a level prefix.
  static Sink ConsoleSink();
  // Appends lines to a file (flushed per line so a crash keeps them). When a line would take the
  // file past `maxBytes` the file is rotated ("<path>.1", ... up to `keep` old files) and a new
  // one started, so a long run never fills the disk.
  static constexpr std::size_t DefaultMaxFileBytes = 1024 * 1024;
  static constexpr int DefaultKeptFiles = 3;
  static Sink FileSink(const std::string& path, std::size_t maxBytes = DefaultMaxFileBytes,
                       int keep = DefaultKeptFiles);

 private:
  static std::mutex& Mutex();
  static std::vector<std::pair<SinkId, Sink>>& Sinks();
};

// Collects every log line while it lives; tests assert on the exact lines.
class LogCapture {
 public:
  struct Line {
    LogLevel level;
    std::string text;
  };

  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<Line> Lines() const;
  bool Contains(std::string_view text) const;  // a line equal to text
  bool ContainsSubstring(std::string_view text) const;
  int Count(std::string_view text) const;
  int Count(LogLevel level) const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<Line> lines_;
  Log::SinkId id_;
};

}  // namespace engine
