#pragma once

#include <mutex>
#include <string>
#include <vector>

namespace engine {

// Told once when nothing the game writes can be kept (the data folder or the progress file
// cannot be written); the game runs on.
inline constexpr const char* UnwritableDataFolderNotice =
    "Your progress cannot be saved: the game's data folder cannot be written.";

// Short messages to the player about their files ("Your progress could not be read; a copy was
// kept ..."), posted by code that has no screen of its own and shown by the screen layer on
// whatever screen is open. A text is posted once per run: repeating it would only nag. Safe to
// post from any thread; the screen layer takes them on the main thread.
class Notices {
 public:
  // Queues `text` unless it was posted before in this run; returns whether it was queued.
  static bool Post(const std::string& text);
  // The notices posted since the last call, oldest first.
  static std::vector<std::string> Take();
  // Every text posted in this run (also the ones taken).
  static std::vector<std::string> Posted();
  // Forgets everything (a new engine, a new test).
  static void Reset();

 private:
  static std::mutex mutex_;
  static std::vector<std::string> posted_;
  static std::size_t taken_;
};

}  // namespace engine
