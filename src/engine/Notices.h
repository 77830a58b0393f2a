#pragma once

#include <mutex>
#include <string>
#include <vector>

namespace engine {

// One short message to the player: its English `text`, and the caption `key` with the values of
// its placeholders ("{0}", ...) by which the screen layer shows it in the player's language
// (no key: the text as it is).
struct Notice {
  std::string text;
  std::string key;
  std::vector<std::string> args;
};

// Told once when nothing the game writes can be kept (the data folder or the progress file
// cannot be written); the game runs on.
inline constexpr const char* UnwritableDataFolderNotice =
    "Your progress cannot be saved: the game's data folder cannot be written.";
inline constexpr const char* UnwritableDataFolderNoticeKey = "notice.data_folder_unwritable";

// Short messages to the player about their files ("Your progress could not be read; a copy was
// kept ..."), posted by code that has no screen of its own and shown by the screen layer on
// whatever screen is open. A text is posted once per run: repeating it would only nag. Safe to
// post from any thread; the screen layer takes them on the main thread.
class Notices {
 public:
  // Queues the notice unless its text was posted before in this run; returns whether it was
  // queued.
  static bool Post(const Notice& notice);
  static bool Post(const std::string& text) { return Post(Notice{text, {}, {}}); }
  // The notices posted since the last call, oldest first.
  static std::vector<Notice> Take();
  // The text of every notice posted in this run (also the ones taken).
  static std::vector<std::string> Posted();
  // Forgets everything (a new engine, a new test).
  static void Reset();

 private:
  static std::mutex mutex_;
  static std::vector<Notice> posted_;
  static std::size_t taken_;
};

}  // namespace engine
