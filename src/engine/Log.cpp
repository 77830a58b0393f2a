/*
 * Passes each log line to every registered sink while holding one mutex, and builds the console,
 * file and in-memory sinks. Since that mutex is not recursive, a sink must not write to the log or
 * add or remove sinks.
 */
#include "engine/Log.h"

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "engine/AtomicFile.h"

namespace engine {

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "info";
}

// A function-local static is built on first use, so logging also works during the start-up of
// other static objects.
std::mutex& Log::Mutex() {
  static std::mutex mutex;
  return mutex;
}

std::vector<std::pair<Log::SinkId, Log::Sink>>& Log::Sinks() {
  static std::vector<std::pair<SinkId, Sink>> sinks;
  return sinks;
}

void Log::Write(LogLevel level, std::string_view line) {
  std::lock_guard lock(Mutex());
  for (auto& [id, sink] : Sinks()) sink(level, line);
}

Log::SinkId Log::AddSink(Sink sink) {
  static SinkId next = 1;
  std::lock_guard lock(Mutex());
  // The counter is shared by all callers, so it is advanced only under the lock.
  SinkId id = next++;
  Sinks().emplace_back(id, std::move(sink));
  return id;
}

void Log::RemoveSink(SinkId id) {
  std::lock_guard lock(Mutex());
  auto& sinks = Sinks();
  std::erase_if(sinks, [id](const auto& entry) { return entry.first == id; });
}

Log::Sink Log::ConsoleSink() {
  return [](LogLevel level, std::string_view line) {
    std::FILE* out = level == LogLevel::Info ? stdout : stderr;
    if (level == LogLevel::Info) {
      // A string_view need not end in a null byte, so the length is passed as the precision.
      std::fprintf(out, "%.*s\n", static_cast<int>(line.size()), line.data());
    } else {
      std::fprintf(out, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(line.size()),
                   line.data());
    }
    std::fflush(out);
  };
}

Log::Sink Log::FileSink(const std::string& path, std::size_t maxBytes, int keep) {
  struct File {
    std::ofstream out;
    std::size_t size = 0;
  };
  // Copies of the returned sink share this one stream and byte count.
  auto file = std::make_shared<File>();
  file->out.open(path, std::ios::app | std::ios::ate);
  // Opening at the end makes tellp give the existing file's length, so the limit also counts lines
  // from earlier runs.
  if (file->out) file->size = static_cast<std::size_t>(file->out.tellp());
  // Sinks run under the log's lock, so the file needs no lock of its own.
  return [file, path, maxBytes, keep](LogLevel level, std::string_view line) {
    // The 4 covers the two brackets, the space and the newline: "hello" at info level takes 5 + 4
    // + 4 = 13 bytes.
    const std::size_t bytes = line.size() + std::char_traits<char>::length(LogLevelName(level)) + 4;
    // An empty file is never rotated, so a line longer than maxBytes is still written whole, and
    // the next line triggers the rotation.
    if (file->size > 0 && file->size + bytes > maxBytes) {
      file->out.close();
      RotateFiles(path, keep);
      file->out.clear();
      file->out.open(path, std::ios::trunc);
      file->size = 0;
    }
    if (!file->out) return;
    file->out << '[' << LogLevelName(level) << "] " << line << '\n';
    file->out.flush();
    file->size += bytes;
  };
}

LogCapture::LogCapture() {
  id_ = Log::AddSink([this](LogLevel level, std::string_view text) {
    std::lock_guard lock(mutex_);
    lines_.push_back({level, std::string(text)});
  });
}

// The sink holds a raw this pointer. Removal waits for the log's mutex, so no write can still be
// using the members when they are destroyed.
LogCapture::~LogCapture() { Log::RemoveSink(id_); }

// Returns a copy, so the caller can walk it while other threads keep logging.
std::vector<LogCapture::Line> LogCapture::Lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

// Matches whole lines only. Count takes the lock itself, so none is taken here.
bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

bool LogCapture::ContainsSubstring(std::string_view text) const {
  std::lock_guard lock(mutex_);
  for (const auto& line : lines_)
    if (line.text.find(text) != std::string::npos) return true;
  return false;
}

int LogCapture::Count(std::string_view text) const {
  std::lock_guard lock(mutex_);
  int count = 0;
  for (const auto& line : lines_)
    if (line.text == text) ++count;
  return count;
}

int LogCapture::Count(LogLevel level) const {
  std::lock_guard lock(mutex_);
  int count = 0;
  for (const auto& line : lines_)
    if (line.level == level) ++count;
  return count;
}

void LogCapture::Clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}

}  // namespace engine
