#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

namespace lightfoot {

// A recorded run: what it started from (the seed, the content, the data folder's files) and the
// input of every frame that had any. Frame numbers count from the first frame of the game scene
// (frame 0 is the first frame after Startup has started), so a run whose loading took a frame
// more or less still lines up.
//
// On disk it is JSON lines, written as the run goes, so a run that crashes leaves its replay up
// to the frame before the crash:
//   {"lightfootReplay":1,"seed":7,"content":"…","version":"0.1.0 abc","screen":[1080,1920],
//    "files":{"gameData.json":"…"},"clock":1800000000}
//   {"f":12,"dt":0.016666668,"screen":[540,960],"e":[["press",540,400],["key",6],
//    ["do","play",""]]}
//   {"end":4410}
struct Replay {
  static constexpr int FormatVersion = 1;
  // Bounds for reading a file that may come from anywhere.
  static constexpr std::uintmax_t MaxFileBytes = 64u * 1024 * 1024;
  static constexpr std::size_t MaxStartFileBytes = 4u * 1024 * 1024;
  static constexpr float MaxFrameTime = 10.f;
  static constexpr float MaxCoordinate = 1e6f;
  static constexpr int MaxScreenSide = 16384;
  // A recording writes a frame line at least every this many frames, input or not; so no two
  // lines of a replay, nor its last line and its end, are further apart, and a replay runs no
  // longer than it recorded.
  static constexpr std::uint64_t HeartbeatFrames = 60;

  struct Event {
    enum class Kind { Press, Release, Move, Pause, Focus, Key, Command };
    Kind kind = Kind::Press;
    glm::vec2 position{0.f};  // pointer events, window pixels with y up
    bool flag = false;        // pause and focus
    int key = 0;              // a menu key (engine::Key)
    std::string command;      // what a bot did (AutoPlayer::Command)
    std::string argument;
  };
  struct Frame {
    std::uint64_t frame = 0;
    std::optional<float> frameTime;  // from this frame on
    std::optional<glm::ivec2> screen;
    std::vector<Event> events;
  };

  std::uint32_t seed = 0;
  // UTC seconds when the run began (the daily challenge's day); none in older replays.
  std::optional<std::int64_t> clock;
  static constexpr std::uint64_t MaxClock = 1ull << 40;
  std::string content;  // ContentVersion of the content folder
  std::string version;  // the game's version and commit
  glm::ivec2 screen{1080, 1920};
  // The data folder's files as the run found them, by name (only StartFileNames).
  std::map<std::string, std::string> files;
  std::vector<Frame> frames;
  std::optional<std::uint64_t> end;  // the last frame run; none when the run crashed

  // The data folder files a run starts from.
  static const std::vector<std::string>& StartFileNames();
  // The start of a run in `dataDir`: its start files as they are now (the seed, the content and
  // the version are the caller's to fill in).
  static Replay Capture(const std::string& dataDir);
  // Writes the start files into `dataDir`, which must hold none of them: a replay never
  // overwrites a player's progress. False, with the reason, when it cannot.
  bool RestoreFiles(const std::string& dataDir, std::string& error) const;

  // Reads a replay file. Returns none and fills `error` with the file, the line and what is
  // wrong when the file cannot be read, is too large, or any line is broken.
  static std::optional<Replay> Load(const std::string& path, std::string& error);
  // The same for the text of a replay file; `name` stands for the file in `error`.
  static std::optional<Replay> Parse(std::string_view text, const std::string& name,
                                     std::string& error);
};

// A fingerprint of the content folder's config.json (FNV-1a, 64 bits, in hex), so a replay can
// tell that it is played against other content than it was recorded with.
std::string ContentVersion(const std::string& contentDir);

// Writes a replay line by line, flushing each, so the file is complete up to the last frame
// written whatever happens to the process afterwards.
class ReplayWriter {
 public:
  ReplayWriter() = default;
  ~ReplayWriter();
  ReplayWriter(const ReplayWriter&) = delete;
  ReplayWriter& operator=(const ReplayWriter&) = delete;

  // Creates the file and writes the header (everything of `start` but its frames and end).
  bool Open(const std::string& path, const Replay& start, std::string& error);
  bool IsOpen() const { return file_ != nullptr; }
  const std::string& Path() const { return path_; }
  void Write(const Replay::Frame& frame);
  void End(std::uint64_t lastFrame);
  void Close();

 private:
  void WriteLine(const std::string& line);

  std::FILE* file_ = nullptr;
  std::string path_;
};

// The folder of a data folder's replays, and a new file name in it ("replay-20261224T013000Z-
// 4242.jsonl"); names sort by the time they were made.
std::string ReplayFolder(const std::string& dataDir);
std::string NewReplayPath(const std::string& dataDir);
// Removes the oldest replays of the folder until at most `keep` are left; returns how many went.
int PruneReplays(const std::string& dataDir, std::size_t keep);

// A data folder of its own for a replay's run, "lightfoot-replay-XXXXXX" under `parent` (the
// system's temporary folder). The run holds a lock on a file inside it for as long as it lives,
// and removes the folder when it ends; a run that is killed or aborts leaves the folder, and the
// next start removes it (RemoveAbandonedReplayFolders), since its lock went with its process.
class ReplayScratchFolder {
 public:
  static constexpr const char* Prefix = "lightfoot-replay-";
  static constexpr const char* LockFileName = ".run.lock";

  // None, with the reason in `error`, when no folder could be made.
  static std::unique_ptr<ReplayScratchFolder> Make(const std::string& parent, std::string& error);
  ~ReplayScratchFolder();
  ReplayScratchFolder(const ReplayScratchFolder&) = delete;
  ReplayScratchFolder& operator=(const ReplayScratchFolder&) = delete;

  const std::string& Path() const { return path_; }

 private:
  ReplayScratchFolder(std::string path, int lock) : path_(std::move(path)), lock_(lock) {}
  std::string path_;
  int lock_ = -1;
};

// Removes the replay folders under `parent` whose run has ended without removing them: their
// lock is free, or (folders made before runs took a lock) they carry none and are older than a
// minute. Folders of other users and of runs still going are left. Returns how many went.
int RemoveAbandonedReplayFolders(const std::string& parent);

}  // namespace lightfoot
