/*
 * Records a run as JSON lines, reads such a recording back with every field checked, and looks
 * after the folders both need. Replay::Capture copies the data folder's files; ReplayWriter::Open
 * puts them in the header line, Write adds one line for each frame it is given, and End adds the
 * closing line. In the other direction Load hands the text to Parse, which sends the first
 * non-blank line to ReadHeader and the later ones to ReadFrame, while one LineReader keeps the
 * first error. RestoreFiles then lays the start files out in a data folder that holds none of them
 * yet. Reader and writer must change together, since neither calls the other.
 */
#include "app/ReplayFile.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string_view>

#include <fcntl.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/AtomicFile.h"
#include "engine/Input.h"
#include "engine/JsonText.h"

namespace lightfoot {

namespace fs = std::filesystem;
using Json = nlohmann::json;
// Written in the order a reader expects: the format first, the frame number first.
using OrderedJson = nlohmann::ordered_json;

namespace {

// One table serves both directions: NameOf looks up the name to write, and ReadEvent looks up the
// kind for a name it reads. A new kind needs an entry here and a case in the switches of ReadEvent
// and ReplayWriter::Write.
struct KindName {
  Replay::Event::Kind kind;
  const char* name;
};
constexpr KindName KindNames[] = {
    {Replay::Event::Kind::Press, "press"}, {Replay::Event::Kind::Release, "release"},
    {Replay::Event::Kind::Move, "move"},   {Replay::Event::Kind::Pause, "pause"},
    {Replay::Event::Kind::Focus, "focus"}, {Replay::Event::Kind::Key, "key"},
    {Replay::Event::Kind::Command, "do"},
};

// A kind without a table entry is written as "?", which ReadEvent refuses as an unknown event.
const char* NameOf(Replay::Event::Kind kind) {
  for (const auto& entry : KindNames)
    if (entry.kind == kind) return entry.name;
  return "?";
}

// Reads one line's fields, stopping at the first problem with a message naming the field.
class LineReader {
 public:
  // The string belongs to the caller and must outlive the reader. It must start empty, because an
  // empty string is what Ok() takes for success.
  explicit LineReader(std::string& error) : error_(error) {}

  // Keeps the first message and drops later ones, so a caller may read several fields before it
  // checks them and still report the earliest problem. Returns false so that a caller can fail and
  // return in one statement.
  bool Fail(const std::string& message) {
    if (error_.empty()) error_ = message;
    return false;
  }
  bool Ok() const { return error_.empty(); }

  // Parsed JSON holds a non-negative integer as unsigned; the second test also admits a signed
  // value that is not below zero. So -1 is refused, and so is 3.0, which is held as floating
  // point.
  std::optional<std::uint64_t> Whole(const Json& value, std::string_view field) {
    if (!value.is_number_unsigned() &&
        !(value.is_number_integer() && value.get<std::int64_t>() >= 0)) {
      Fail(fmt::format("field \"{0}\": expected a whole number", field));
      return std::nullopt;
    }
    return value.get<std::uint64_t>();
  }
  // Both bounds are allowed values. The range is checked on the double, before the cast to float,
  // and the finite test is needed because NaN would pass both comparisons.
  std::optional<float> Number(const Json& value, std::string_view field, float low, float high) {
    if (!value.is_number()) {
      Fail(fmt::format("field \"{0}\": expected a number", field));
      return std::nullopt;
    }
    const double number = value.get<double>();
    if (!std::isfinite(number) || number < low || number > high) {
      Fail(fmt::format("field \"{0}\": {1} is outside {2} to {3}", field, number, low, high));
      return std::nullopt;
    }
    return static_cast<float>(number);
  }
  // The limit counts bytes, not characters, and a text of exactly that length is accepted.
  std::optional<std::string> Text(const Json& value, std::string_view field, std::size_t limit) {
    if (!value.is_string()) {
      Fail(fmt::format("field \"{0}\": expected a text", field));
      return std::nullopt;
    }
    std::string text = value.get<std::string>();
    if (text.size() > limit) {
      Fail(fmt::format("field \"{0}\": longer than {1} bytes", field, limit));
      return std::nullopt;
    }
    return text;
  }
  // Both sides go through Number, so a fraction is accepted and then cut off: [1280.7, 720] gives
  // 1280 by 720. The lower bound of 1 keeps the cast from ever giving a side of zero.
  std::optional<glm::ivec2> Screen(const Json& value, std::string_view field) {
    if (!value.is_array() || value.size() != 2) {
      Fail(fmt::format("field \"{0}\": expected [width, height]", field));
      return std::nullopt;
    }
    auto width = Number(value[0], field, 1.f, static_cast<float>(Replay::MaxScreenSide));
    auto height = Number(value[1], field, 1.f, static_cast<float>(Replay::MaxScreenSide));
    if (!width || !height) return std::nullopt;
    return glm::ivec2(static_cast<int>(*width), static_cast<int>(*height));
  }

 private:
  std::string& error_;
};

// Applied to the command and to its argument separately.
constexpr std::size_t MaxCommandBytes = 256;

// Fills the replay field by field, so after a failure it is partly filled; Parse then discards it.
bool ReadHeader(const Json& line, Replay& replay, LineReader& read) {
  if (!line.is_object() || !line.contains("lightfootReplay"))
    return read.Fail("not a replay (the first line has no \"lightfootReplay\")");
  const auto format = read.Whole(line["lightfootReplay"], "lightfootReplay");
  if (!format) return false;
  // Checked before the other fields are looked for, so a recording in another format is reported
  // by its format number and not by whichever field it happens to lack.
  if (*format != Replay::FormatVersion)
    return read.Fail(fmt::format("replay format {0}; this game reads format {1}", *format,
                                 Replay::FormatVersion));
  for (const char* field : {"seed", "content", "version", "screen", "files"}) {
    if (!line.contains(field)) return read.Fail(fmt::format("field \"{0}\" is missing", field));
  }
  const auto seed = read.Whole(line["seed"], "seed");
  if (!seed) return false;
  // Must come before the cast, which would wrap: 4294967296 would turn into seed 0.
  if (*seed > 0xffffffffu) return read.Fail("field \"seed\": larger than 32 bits");
  replay.seed = static_cast<std::uint32_t>(*seed);
  // All three are read before the check; if several are bad, the message is that of the first.
  auto content = read.Text(line["content"], "content", 64);
  auto version = read.Text(line["version"], "version", 128);
  auto screen = read.Screen(line["screen"], "screen");
  if (!content || !version || !screen) return false;
  replay.content = *content;
  replay.version = *version;
  replay.screen = *screen;
  // The clock the run began on (the daily challenge's day); replays recorded before it have none.
  if (line.contains("clock")) {
    const auto clock = read.Whole(line["clock"], "clock");
    if (!clock) return false;
    if (*clock > Replay::MaxClock) return read.Fail("field \"clock\": too far in the future");
    replay.clock = static_cast<std::int64_t>(*clock);
  }
  // A known file may be absent here: Capture leaves out what it could not read, and RestoreFiles
  // then does not create it. An empty object is valid too.
  const Json& files = line["files"];
  if (!files.is_object()) return read.Fail("field \"files\": expected an object");
  const auto& allowed = Replay::StartFileNames();
  for (const auto& [name, text] : files.items()) {
    // Only the known names: a replay must not say where in the file system it writes.
    if (std::find(allowed.begin(), allowed.end(), name) == allowed.end())
      return read.Fail(fmt::format("field \"files\": \"{0}\" is not a data folder file", name));
    auto contents = read.Text(text, "files." + name, Replay::MaxStartFileBytes);
    if (!contents) return false;
    replay.files[name] = *contents;
  }
  return true;
}

// The first element names the kind and decides how many elements must follow and of what type. For
// example, ["press", 120, 640] sets the kind to Press and the position to (120, 640); the event's
// other fields keep their defaults.
bool ReadEvent(const Json& value, Replay::Event& event, LineReader& read) {
  if (!value.is_array() || value.empty() || !value[0].is_string())
    return read.Fail("field \"e\": each event is [kind, ...]");
  const std::string kind = value[0].get<std::string>();
  const auto found = std::find_if(std::begin(KindNames), std::end(KindNames),
                                  [&](const KindName& entry) { return kind == entry.name; });
  if (found == std::end(KindNames))
    return read.Fail(fmt::format("field \"e\": unknown event \"{0}\"", kind));
  event.kind = found->kind;
  switch (event.kind) {
    case Replay::Event::Kind::Press:
    case Replay::Event::Kind::Release:
    case Replay::Event::Kind::Move: {
      if (value.size() != 3)
        return read.Fail(fmt::format("field \"e\": \"{0}\" takes x and y", kind));
      auto x = read.Number(value[1], "e", -Replay::MaxCoordinate, Replay::MaxCoordinate);
      auto y = read.Number(value[2], "e", -Replay::MaxCoordinate, Replay::MaxCoordinate);
      if (!x || !y) return false;
      event.position = {*x, *y};
      return true;
    }
    case Replay::Event::Kind::Pause:
    case Replay::Event::Kind::Focus:
      if (value.size() != 2 || !value[1].is_boolean())
        return read.Fail(fmt::format("field \"e\": \"{0}\" takes true or false", kind));
      event.flag = value[1].get<bool>();
      return true;
    case Replay::Event::Kind::Key: {
      constexpr int Keys = static_cast<int>(engine::Key::Count);
      if (value.size() != 2) return read.Fail("field \"e\": \"key\" takes the number of a key");
      // The highest accepted number is Count - 1, as Count itself is no key. The bound makes the
      // value usable as an index below Count.
      auto key = read.Number(value[1], "e", 0.f, static_cast<float>(Keys - 1));
      if (!key) return false;
      event.key = static_cast<int>(*key);
      return true;
    }
    case Replay::Event::Kind::Command: {
      if (value.size() != 3)
        return read.Fail("field \"e\": \"do\" takes a command and its argument");
      auto command = read.Text(value[1], "e", MaxCommandBytes);
      auto argument = read.Text(value[2], "e", MaxCommandBytes);
      if (!command || !argument) return false;
      event.command = *command;
      event.argument = *argument;
      return true;
    }
  }
  return false;
}

// Takes either the "end" line or a frame line. Once the end is set, any further line is an error,
// so the end can be given at most once and only as the last non-blank line.
bool ReadFrame(const Json& line, Replay& replay, LineReader& read) {
  if (!line.is_object()) return read.Fail("expected an object");
  if (replay.end) return read.Fail("a line after the \"end\" line");
  // Frame 0 is always recorded, so every line is within a heartbeat of the one before it.
  const std::uint64_t last = replay.frames.empty() ? 0 : replay.frames.back().frame;
  if (line.contains("end")) {
    const auto end = read.Whole(line["end"], "end");
    if (!end) return false;
    if (*end > last + Replay::HeartbeatFrames) {
      return read.Fail(fmt::format(
          "field \"end\": the run ends at frame {0}, {1} frames after its last recorded frame "
          "{2}; a recording writes a line at least every {3} frames",
          *end, *end - last, last, Replay::HeartbeatFrames));
    }
    replay.end = *end;
    return true;
  }
  if (!line.contains("f")) return read.Fail("field \"f\" is missing");
  // Built as a local and appended only after every field has passed, so a broken line leaves no
  // half-read frame in the list.
  Replay::Frame frame;
  const auto number = read.Whole(line["f"], "f");
  if (!number) return false;
  frame.frame = *number;
  // Tests for an empty list instead of comparing with `last`: `last` is 0 before the first line,
  // and that comparison would refuse frame 0 itself.
  if (!replay.frames.empty() && frame.frame <= replay.frames.back().frame)
    return read.Fail(fmt::format("field \"f\": frame {0} does not come after frame {1}",
                                 frame.frame, replay.frames.back().frame));
  if (frame.frame > last + Replay::HeartbeatFrames) {
    return read.Fail(fmt::format(
        "field \"f\": frame {0} is {1} frames after the line before it; a recording writes a "
        "line at least every {2} frames",
        frame.frame, frame.frame - last, Replay::HeartbeatFrames));
  }
  // The three fields below are optional, and leaving one out is not the same as writing zero:
  // without "dt" or "screen" the optional stays empty, and without "e" the frame has no events.
  if (line.contains("dt")) {
    frame.frameTime = read.Number(line["dt"], "dt", 0.f, Replay::MaxFrameTime);
    if (!frame.frameTime) return false;
  }
  if (line.contains("screen")) {
    frame.screen = read.Screen(line["screen"], "screen");
    if (!frame.screen) return false;
  }
  if (line.contains("e")) {
    if (!line["e"].is_array()) return read.Fail("field \"e\": expected a list of events");
    for (const Json& value : line["e"]) {
      Replay::Event event;
      if (!ReadEvent(value, event, read)) return false;
      frame.events.push_back(std::move(event));
    }
  }
  replay.frames.push_back(std::move(frame));
  return true;
}

}  // namespace

// The one list behind three steps: Capture reads these names, ReadHeader accepts no others, and
// RestoreFiles refuses a folder that holds one of them. Taking a name out makes the recordings
// that contain it unreadable.
const std::vector<std::string>& Replay::StartFileNames() {
  static const std::vector<std::string> names = {"gameData.json", "tempGameData.json",
                                                 "lastGoodGameData.json", "settings.prefs.json",
                                                 "settings.json"};
  return names;
}

// Sets only the files; the seed, content, version, screen and clock are left to the caller. The
// size limit is the one ReadHeader applies, so what is captured here can be read back.
Replay Replay::Capture(const std::string& dataDir) {
  Replay start;
  for (const std::string& name : StartFileNames()) {
    const std::string path = (fs::path(dataDir) / name).string();
    std::string text;
    if (engine::ReadWholeFile(path, &text, nullptr, MaxStartFileBytes))
      start.files[name] = std::move(text);
  }
  return start;
}

// Looks for all the names before it writes anything, so a folder already in use is left with its
// files unchanged. If a write fails later, the files written before it stay in place.
bool Replay::RestoreFiles(const std::string& dataDir, std::string& error) const {
  std::error_code code;
  fs::create_directories(dataDir, code);
  for (const std::string& name : StartFileNames()) {
    if (fs::exists(fs::path(dataDir) / name, code)) {
      error = fmt::format(
          "Replays run in a data folder of their own; {0} already holds {1} (leave out "
          "--data-dir for a temporary folder)",
          dataDir, name);
      return false;
    }
  }
  for (const auto& [name, text] : files) {
    if (!engine::WriteFileAtomically((fs::path(dataDir) / name).string(), text, &error)) {
      // The new text is formatted in full before it is assigned, so `error` can be both the reason
      // quoted and the string replaced.
      error = fmt::format("Cannot write {0} for the replay: {1}", name, error);
      return false;
    }
  }
  return true;
}

std::optional<Replay> Replay::Load(const std::string& path, std::string& error) {
  error.clear();
  std::string text;
  std::string why;
  // `why` is a phrase that completes the sentence "it ..." in the message below.
  if (!engine::ReadWholeFile(path, &text, &why, MaxFileBytes)) {
    error = fmt::format("Cannot read the replay {0}: it {1}", path, why);
    return std::nullopt;
  }
  return Parse(text, path, error);
}

// Stops at the first problem, with lineNumber still at the line that caused it. The "end" line is
// not required: a recording that broke off still parses, with `end` unset.
std::optional<Replay> Replay::Parse(std::string_view text, const std::string& name,
                                    std::string& error) {
  error.clear();
  Replay replay;
  std::string problem;
  LineReader read(problem);
  std::size_t lineNumber = 0;
  std::size_t start = 0;
  bool header = true;
  while (start < text.size() && read.Ok()) {
    std::size_t stop = text.find('\n', start);
    // The last line may lack its line break; `start` then becomes one past the size, which ends
    // the loop.
    if (stop == std::string::npos) stop = text.size();
    const std::string_view line(text.data() + start, stop - start);
    start = stop + 1;
    ++lineNumber;
    // Blank lines are skipped but have been counted already, so the number in a message matches
    // what an editor shows.
    if (line.find_first_not_of(" \t\r") == std::string_view::npos) continue;
    Json json;
    std::string parseError;
    if (!engine::ParseJsonText(line, json, parseError)) {
      read.Fail(parseError);
    } else if (header) {
      ReadHeader(json, replay, read);
      header = false;
    } else {
      ReadFrame(json, replay, read);
    }
  }
  // Also reached when the text holds nothing but blank lines. With no text at all lineNumber is 0,
  // and the message below raises it to 1.
  if (read.Ok() && header) read.Fail("the file is empty");
  if (!read.Ok()) {
    error = fmt::format("The replay {0} is broken at line {1}: {2}", name,
                        std::max<std::size_t>(lineNumber, 1), problem);
    return std::nullopt;
  }
  return replay;
}

// A 64-bit FNV-1a hash of config.json alone; changes to other files in the folder do not show in
// it. The result is 16 hex digits, well within the 64 bytes ReadHeader allows for "content".
std::string ContentVersion(const std::string& contentDir) {
  std::string text;
  if (!engine::ReadWholeFile((fs::path(contentDir) / "config.json").string(), &text, nullptr))
    return "unknown";
  std::uint64_t hash = 14695981039346656037ull;
  // The bytes must be unsigned: a negative char would be sign-extended and flip the upper bits of
  // the hash too. The multiplication is meant to wrap at 64 bits.
  for (const unsigned char byte : text) {
    hash ^= byte;
    hash *= 1099511628211ull;
  }
  return fmt::format("{0:016x}", hash);
}

// Closes the file without an "end" line, so a recording dropped without End reads back as one that
// broke off.
ReplayWriter::~ReplayWriter() { Close(); }

// Ends any recording still open before it starts the new one. After a failure no file is open, and
// Write and End do nothing.
bool ReplayWriter::Open(const std::string& path, const Replay& start, std::string& error) {
  Close();
  std::error_code code;
  fs::create_directories(fs::path(path).parent_path(), code);
  // The "x" makes the call fail if the file exists, so an earlier recording is not overwritten. A
  // folder that could not be created also shows up as a failure here.
  file_ = std::fopen(path.c_str(), "wx");
  if (!file_) {
    error = fmt::format("Cannot write the replay {0}", path);
    return false;
  }
  path_ = path;
  OrderedJson files = OrderedJson::object();
  for (const auto& [name, text] : start.files) files[name] = text;
  OrderedJson header = {{"lightfootReplay", Replay::FormatVersion},
                        {"seed", start.seed},
                        {"content", start.content},
                        {"version", start.version},
                        {"screen", {start.screen.x, start.screen.y}},
                        {"files", files}};
  if (start.clock) header["clock"] = *start.clock;
  // Text the game did not write itself may hold broken UTF-8; it is kept as it is, replaced
  // only where JSON cannot carry it.
  WriteLine(header.dump(-1, ' ', false, OrderedJson::error_handler_t::replace));
  return true;
}

// Writes what ReadFrame reads: a release at (30, 40) in frame 12 becomes
// {"f":12,"e":[["release",30.0,40.0]]}. Frame numbers must rise from call to call, by at most
// Replay::HeartbeatFrames; that is not checked here, but the reader refuses anything else.
void ReplayWriter::Write(const Replay::Frame& frame) {
  if (!file_) return;
  OrderedJson line = {{"f", frame.frame}};
  if (frame.frameTime) line["dt"] = *frame.frameTime;
  if (frame.screen) line["screen"] = {frame.screen->x, frame.screen->y};
  if (!frame.events.empty()) {
    // Has to be an array: on an object, push_back with a pair such as {"pause", true} would add a
    // member of that name instead of appending a list.
    OrderedJson events = OrderedJson::array();
    for (const auto& event : frame.events) {
      switch (event.kind) {
        case Replay::Event::Kind::Press:
        case Replay::Event::Kind::Release:
        case Replay::Event::Kind::Move:
          events.push_back({NameOf(event.kind), event.position.x, event.position.y});
          break;
        case Replay::Event::Kind::Pause:
        case Replay::Event::Kind::Focus:
          events.push_back({NameOf(event.kind), event.flag});
          break;
        case Replay::Event::Kind::Key:
          events.push_back({NameOf(event.kind), event.key});
          break;
        case Replay::Event::Kind::Command:
          events.push_back({NameOf(event.kind), event.command, event.argument});
          break;
      }
    }
    line["e"] = std::move(events);
  }
  WriteLine(line.dump(-1, ' ', false, OrderedJson::error_handler_t::replace));
}

// The frame given must lie no more than Replay::HeartbeatFrames after the last one written, or
// ReadFrame refuses the line. Later calls to Write or End do nothing until the next Open.
void ReplayWriter::End(std::uint64_t lastFrame) {
  if (!file_) return;
  WriteLine(OrderedJson{{"end", lastFrame}}.dump());
  Close();
}

// Clearing the pointer makes repeated calls harmless, as when the destructor follows End.
void ReplayWriter::Close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

// Needs an open file; the callers see to that. The text must contain no raw line break, because
// Parse splits at each one; dump() without indentation escapes those inside strings.
void ReplayWriter::WriteLine(const std::string& line) {
  std::fputs(line.c_str(), file_);
  std::fputc('\n', file_);
  // Hands each line to the system at once, so the lines already written survive if the process
  // crashes.
  std::fflush(file_);
}

// Only forms the path; ReplayWriter::Open creates the folder when the first recording is written.
std::string ReplayFolder(const std::string& dataDir) {
  return (fs::path(dataDir) / "replays").string();
}

// The stamp is in UTC and of fixed width with the largest unit first, so sorting by name sorts by
// time, which PruneReplays relies on. The process id keeps apart two programs that start in the
// same second.
std::string NewReplayPath(const std::string& dataDir) {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
  return (fs::path(ReplayFolder(dataDir)) / fmt::format("replay-{0}-{1}.jsonl", stamp, ::getpid()))
      .string();
}

std::unique_ptr<ReplayScratchFolder> ReplayScratchFolder::Make(const std::string& parent,
                                                               std::string& error) {
  // mkdtemp replaces the six X's in place, so afterwards `pattern` is the real path.
  // RemoveAbandonedReplayFolders expects exactly six characters after the prefix; change both
  // together.
  std::string pattern = (fs::path(parent) / (std::string(Prefix) + "XXXXXX")).string();
  if (!::mkdtemp(pattern.data())) {
    error = fmt::format("Cannot make a temporary data folder for the replay in {0}", parent);
    return nullptr;
  }
  // The lock is taken on a file of another name and only then moved to the lock file's: another
  // start's remover that looks meanwhile finds a folder made a moment ago with no lock file, and
  // leaves it, never a lock file that is free only because this run has not taken it yet.
  const std::string lockPath = (fs::path(pattern) / LockFileName).string();
  const std::string pendingPath = lockPath + ".pending";
  // The flock lock belongs to the open file and not to its name, so it survives the rename.
  // O_CLOEXEC keeps a program started from this one from inheriting the descriptor and holding the
  // lock on.
  const int lock = ::open(pendingPath.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (lock < 0 || ::flock(lock, LOCK_EX | LOCK_NB) != 0 ||
      ::rename(pendingPath.c_str(), lockPath.c_str()) != 0) {
    if (lock >= 0) ::close(lock);
    std::error_code ignored;
    fs::remove_all(pattern, ignored);
    error = fmt::format("Cannot lock the temporary data folder {0} for the replay", pattern);
    return nullptr;
  }
  return std::unique_ptr<ReplayScratchFolder>(new ReplayScratchFolder(pattern, lock));
}

// The folder goes first and the lock last, so another start does not find the lock free while the
// files are still being deleted.
ReplayScratchFolder::~ReplayScratchFolder() {
  std::error_code ignored;
  fs::remove_all(path_, ignored);
  if (lock_ >= 0) ::close(lock_);
}

// Clears up after runs that ended without their destructor. The system drops a flock lock when its
// process dies, so a lock that can be taken marks a folder nobody uses. Returns the number of
// folders removed, 0 if the parent cannot be listed.
int RemoveAbandonedReplayFolders(const std::string& parent) {
  int removed = 0;
  std::error_code code;
  const std::string prefix = ReplayScratchFolder::Prefix;
  const auto now = fs::file_time_type::clock::now();
  for (const auto& entry : fs::directory_iterator(parent, code)) {
    const std::string name = entry.path().filename().string();
    struct stat info {};
    // Everything that follows may delete the entry, so it must have the exact name length and
    // prefix, be a real directory and belong to this user. lstat does not follow links, so a link
    // to a directory is passed over.
    if (name.size() != prefix.size() + 6 || name.rfind(prefix, 0) != 0 ||
        ::lstat(entry.path().c_str(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        info.st_uid != ::getuid()) {
      continue;
    }
    const std::string lockPath = (entry.path() / ReplayScratchFolder::LockFileName).string();
    const int lock = ::open(lockPath.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    bool abandoned = false;
    // LOCK_NB makes the attempt return at once when a running replay holds the lock, instead of
    // waiting for that run to end.
    if (lock >= 0) {
      abandoned = ::flock(lock, LOCK_EX | LOCK_NB) == 0;
    } else {
      std::error_code ignored;
      const auto written = fs::last_write_time(entry.path(), ignored);
      // Without a lock file that can be opened, age decides: a folder changed 20 seconds ago may
      // still be on its way through Make and stays, while one last changed 90 seconds ago goes.
      abandoned = !ignored && now - written > std::chrono::minutes(1);
    }
    // Removed while the lock is held, so a run cannot take the folder meanwhile.
    if (abandoned && fs::remove_all(entry.path(), code) > 0) ++removed;
    // Closing this descriptor does not release a lock that another run holds through its own.
    if (lock >= 0) ::close(lock);
  }
  return removed;
}

// Deletes the recordings that come first by name and keeps the last `keep`; a `keep` of 0 deletes
// them all. Returns how many were really removed.
int PruneReplays(const std::string& dataDir, std::size_t keep) {
  std::vector<fs::path> replays;
  std::error_code code;
  for (const auto& entry : fs::directory_iterator(ReplayFolder(dataDir), code)) {
    const std::string name = entry.path().filename().string();
    // Other files in the folder are neither counted nor deleted.
    if (entry.is_regular_file(code) && name.rfind("replay-", 0) == 0 &&
        entry.path().extension() == ".jsonl") {
      replays.push_back(entry.path());
    }
  }
  if (replays.size() <= keep) return 0;
  std::sort(replays.begin(), replays.end());
  int removed = 0;
  // With five recordings and a `keep` of 3, i takes the values 0 and 1, so the two oldest go.
  for (std::size_t i = 0; i + keep < replays.size(); ++i) {
    if (fs::remove(replays[i], code)) ++removed;
  }
  return removed;
}

}  // namespace lightfoot
