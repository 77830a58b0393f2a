/*
 * Checks a recorded run's life on disk: written line by line, loaded back, refused when broken,
 * its start files restored, and old recordings and leftover run folders cleared away. Tests work
 * in temporary folders of their own and go through the real file system, so results are judged by
 * what is left there as well as by return values. The one state they share is a hook that this
 * program's own flock takes and runs, which lets a single thread act out two game starts that
 * overlap. Broken input is a table of texts, each with the line and the problem its error has to
 * name.
 */
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "app/ReplayFile.h"
#include "support/GameProcess.h"
#include "support/TempDir.h"

namespace {
// Run once by the program's next flock, before the lock is taken.
std::function<void()> beforeNextFlock;
}  // namespace

// Every flock of this test program comes here (the program's own definition comes before the C
// library's), so that a test can step in between a lock file's creation and its lock.
extern "C" int flock(int fd, int operation) {
  // The hook is emptied before it is called, since the hook may itself take locks: those nested
  // calls find nothing to run and go on to the kernel instead of recursing.
  if (const auto hook = std::exchange(beforeNextFlock, nullptr)) hook();
  // The kernel is asked directly because a plain call to flock would land in this function again.
  // As with the library's flock, a failure comes back as -1 with errno set.
  return static_cast<int>(::syscall(SYS_flock, fd, operation));
}

namespace lightfoot {
namespace {

constexpr const char* Header =
    R"({"lightfootReplay":1,"seed":7,"content":"abc","version":"0.1.0 x","screen":[1080,1920],"files":{}})";

TEST(ReplayFile, WrittenRunReadsBackTheSame) {
  testsupport::TempDir dir;
  const std::string path = dir / "run.jsonl";
  Replay start;
  start.seed = 4242;
  start.content = "0123456789abcdef";
  start.version = "0.1.0 deadbeef";
  start.screen = {540, 960};
  start.files["gameData.json"] = "{\"money\":12}\n";
  {
    ReplayWriter writer;
    std::string error;
    ASSERT_TRUE(writer.Open(path, start, error)) << error;
    Replay::Frame first;
    first.frame = 0;
    // A sixtieth has no exact binary form, so this value comes back equal only if it is written
    // with enough digits.
    first.frameTime = 1.f / 60.f;
    first.screen = glm::ivec2{540, 960};
    first.events.push_back({Replay::Event::Kind::Command, {}, false, 0, "terms", ""});
    writer.Write(first);
    Replay::Frame second;
    second.frame = 9;
    using Kind = Replay::Event::Kind;
    // Covers the kinds of event with the fields each one uses: a position for the pointer, the
    // flag for a pause, a number for a key, and a name with its argument for a command. The
    // fraction in 270.25 shows that positions are not rounded to whole pixels.
    second.events = {{Kind::Press, {270.25f, 480.f}, false, 0, {}, {}},
                     {Kind::Move, {300.f, 480.f}, false, 0, {}, {}},
                     {Kind::Release, {430.f, 480.f}, false, 0, {}, {}},
                     {Kind::Focus, {}, false, 0, {}, {}},
                     {Kind::Pause, {}, true, 0, {}, {}},
                     {Kind::Key, {}, false, 6, {}, {}},
                     {Kind::Command, {}, false, 0, "click", "41:nextButton"}};
    writer.Write(second);
    // Frame 69 is 60 after the last written frame, 9, which is the widest gap the reader takes;
    // the table of broken files has 61 refused.
    writer.End(69);  // a recording writes a line at least every 60 frames
  }
  std::string error;
  const auto replay = Replay::Load(path, error);
  ASSERT_TRUE(replay) << error;
  EXPECT_EQ(replay->seed, 4242u);
  EXPECT_EQ(replay->content, "0123456789abcdef");
  EXPECT_EQ(replay->version, "0.1.0 deadbeef");
  EXPECT_EQ(replay->screen, glm::ivec2(540, 960));
  EXPECT_EQ(replay->files.at("gameData.json"), "{\"money\":12}\n");
  ASSERT_EQ(replay->frames.size(), 2u);
  EXPECT_EQ(replay->frames[0].frameTime, 1.f / 60.f);  // exactly: the run must not drift
  EXPECT_EQ(replay->frames[0].events[0].command, "terms");
  const auto& events = replay->frames[1].events;
  ASSERT_EQ(events.size(), 7u);
  EXPECT_EQ(replay->frames[1].frame, 9u);
  EXPECT_EQ(events[0].kind, Replay::Event::Kind::Press);
  EXPECT_EQ(events[0].position, glm::vec2(270.25f, 480.f));
  EXPECT_EQ(events[2].kind, Replay::Event::Kind::Release);
  EXPECT_EQ(events[3].kind, Replay::Event::Kind::Focus);
  EXPECT_FALSE(events[3].flag);
  EXPECT_TRUE(events[4].flag);
  EXPECT_EQ(events[5].kind, Replay::Event::Kind::Key);
  EXPECT_EQ(events[5].key, 6);
  EXPECT_EQ(events[6].argument, "41:nextButton");
  EXPECT_EQ(replay->end, 69u);
}

// Lines count from 1, the first being the replay's header. The message may be just a part of the
// error, as it is searched for and not compared whole.
struct BrokenCase {
  const char* name;
  std::string text;
  std::string message;  // what the error says after "is broken at line N: "
  int line;
};

TEST(ReplayFile, BrokenFilesAreRefusedNamingTheLineAndTheProblem) {
  // 200 levels of brackets, well past the limit of 128 that the error names.
  const std::string deep = std::string(200, '[') + std::string(200, ']');
  // The gap cases also guard the arithmetic: 2147483647 - 50 gives the 2147483597 in the message,
  // and 18446744073709551615 is the largest 64-bit frame number, whose distance from frame 0 must
  // not wrap round to something small.
  const BrokenCase cases[] = {
      {"empty", "", "the file is empty", 1},
      {"not json", "hello\n", "not valid JSON", 1},
      {"not a replay", "{\"seed\":1}\n", "not a replay", 1},
      {"newer format",
       R"({"lightfootReplay":2,"seed":7,"content":"","version":"","screen":[1,1],"files":{}})",
       "replay format 2; this game reads format 1", 1},
      {"missing field", R"({"lightfootReplay":1,"seed":7})", "field \"content\" is missing", 1},
      {"file outside the data folder",
       R"({"lightfootReplay":1,"seed":7,"content":"","version":"","screen":[1,1],"files":{"../../.bashrc":"x"}})",
       "\"../../.bashrc\" is not a data folder file", 1},
      {"frames out of order", std::string(Header) + "\n{\"f\":5}\n{\"f\":3}\n",
       "frame 3 does not come after frame 5", 3},
      {"unknown event", std::string(Header) + "\n{\"f\":1,\"e\":[[\"jump\",1,2]]}\n",
       "unknown event \"jump\"", 2},
      {"negative frame time", std::string(Header) + "\n{\"f\":1,\"dt\":-1}\n",
       "field \"dt\": -1 is outside", 2},
      {"pointer far away", std::string(Header) + "\n{\"f\":1,\"e\":[[\"press\",1e9,2]]}\n",
       "field \"e\": 1000000000 is outside", 2},
      {"key out of range", std::string(Header) + "\n{\"f\":1,\"e\":[[\"key\",99]]}\n",
       "field \"e\": 99 is outside", 2},
      {"press without y", std::string(Header) + "\n{\"f\":1,\"e\":[[\"press\",1]]}\n",
       "\"press\" takes x and y", 2},
      {"negative frame", std::string(Header) + "\n{\"f\":-4}\n",
       "field \"f\": expected a whole number", 2},
      {"nested too deep", std::string(Header) + "\n" + deep + "\n", "nesting deeper than 128", 2},
      {"line after the end", std::string(Header) + "\n{\"end\":4}\n{\"f\":5}\n",
       "a line after the \"end\" line", 3},
      // A replay runs no longer than what it recorded: lines come at least every 60 frames.
      {"end far past the last frame",
       std::string(Header) + "\n{\"f\":0}\n{\"f\":50}\n{\"end\":2147483647}\n",
       "field \"end\": the run ends at frame 2147483647, 2147483597 frames after its last "
       "recorded frame 50",
       4},
      {"end without a frame", std::string(Header) + "\n{\"end\":61}\n", "the run ends at frame 61",
       2},
      {"a gap no recording leaves",
       std::string(Header) + "\n{\"f\":0}\n{\"f\":18446744073709551615}\n",
       "frame 18446744073709551615 is 18446744073709551615 frames after the line before it", 3},
      {"first line late", std::string(Header) + "\n{\"f\":61}\n", "frame 61 is 61 frames after", 2},
  };
  testsupport::TempDir dir;
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    const std::string path = dir / "broken.jsonl";
    // The same path serves each case, so the file is cut to nothing first; otherwise the tail of a
    // longer text would stay behind a shorter one.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << test.text;
    std::string error;
    EXPECT_FALSE(Replay::Load(path, error));
    const std::string start =
        fmt::format("The replay {0} is broken at line {1}: ", path, test.line);
    // Searching backwards from position 0 can match only at the very start, so this is a test for
    // a prefix.
    EXPECT_EQ(error.rfind(start, 0), 0u) << error;
    EXPECT_NE(error.find(test.message), std::string::npos) << error;
  }
  std::string error;
  EXPECT_FALSE(Replay::Load(dir / "missing.jsonl", error));
  EXPECT_EQ(error.rfind("Cannot read the replay " + dir / "missing.jsonl", 0), 0u) << error;
}

TEST(ReplayFile, StartFilesComeBackOnlyIntoAFolderWithoutAGame) {
  testsupport::TempDir played;
  std::ofstream(played / "gameData.json") << "{\"money\":5}";
  std::ofstream(played / "settings.prefs.json") << "{\"sound\":1}";
  std::ofstream(played / "analytics.jsonl") << "{}";
  const Replay start = Replay::Capture(played.Path().string());
  // Three files were written and two are taken: the analytics log is not part of what a run starts
  // from.
  EXPECT_EQ(start.files.size(), 2u);

  testsupport::TempDir fresh;
  std::string error;
  ASSERT_TRUE(start.RestoreFiles(fresh.Path().string(), error)) << error;
  EXPECT_EQ(testsupport::ReadFile(fresh / "gameData.json"), "{\"money\":5}");
  EXPECT_EQ(testsupport::ReadFile(fresh / "settings.prefs.json"), "{\"sound\":1}");
  // A second restore would overwrite a game: refused, and the files stay as they are.
  std::ofstream(fresh / "gameData.json") << "{\"money\":999}";
  EXPECT_FALSE(start.RestoreFiles(fresh.Path().string(), error));
  EXPECT_NE(error.find("already holds gameData.json"), std::string::npos) << error;
  EXPECT_EQ(testsupport::ReadFile(fresh / "gameData.json"), "{\"money\":999}");
}

// A replay's folder goes with its run; one whose run was killed goes at the next start, and one
// whose run still goes stays.
TEST(ReplayFile, FoldersOfEndedRunsAreRemovedAndOthersKept) {
  testsupport::TempDir temp;
  std::string error;
  // A flock belongs to the opening of the file and not to the process, so the lock held here also
  // turns away the remover called below, although both run in this program.
  auto living = ReplayScratchFolder::Make(temp.Path().string(), error);
  ASSERT_TRUE(living) << error;
  // Copied, because the path is still needed after the folder's object is gone.
  const std::string livingPath = living->Path();
  // A killed run: its folder and lock file are there, its lock went with it.
  const std::string killed = temp / "lightfoot-replay-Kill3d";
  std::filesystem::create_directory(killed);
  std::ofstream(killed + "/" + ReplayScratchFolder::LockFileName) << "";
  std::ofstream(killed + "/gameData.json") << "{}";
  // Folders of runs from before the lock: an old one goes, a new one may be a run starting now.
  const std::string old = temp / "lightfoot-replay-0ld000";
  const std::string young = temp / "lightfoot-replay-Young0";
  std::filesystem::create_directory(old);
  std::filesystem::create_directory(young);
  // Set after the folder is made and left empty, since adding an entry would renew its time.
  std::filesystem::last_write_time(
      old, std::filesystem::file_time_type::clock::now() - std::chrono::hours(2));
  // Not a name mkdtemp makes: someone else's.
  std::filesystem::create_directory(temp / "lightfoot-replay-X");
  // Made as old as the folder that does go, so that its name alone is what keeps it.
  std::filesystem::last_write_time(
      temp / "lightfoot-replay-X",
      std::filesystem::file_time_type::clock::now() - std::chrono::hours(2));

  // The two are the killed run's folder, which is brand new but has a lock file nobody holds, and
  // the old one without a lock file.
  EXPECT_EQ(RemoveAbandonedReplayFolders(temp.Path().string()), 2);
  EXPECT_TRUE(std::filesystem::exists(livingPath));
  EXPECT_FALSE(std::filesystem::exists(killed));
  EXPECT_FALSE(std::filesystem::exists(old));
  EXPECT_TRUE(std::filesystem::exists(young));
  EXPECT_TRUE(std::filesystem::exists(temp / "lightfoot-replay-X"));
  living.reset();
  EXPECT_FALSE(std::filesystem::exists(livingPath));
}

// Another start removes abandoned folders just as a run makes its own, before the run holds its
// lock: the new folder stays, with its lock file in place and held.
TEST(ReplayFile, AFolderBeingMadeIsLeftByARemoverThatLooksBeforeItsLock) {
  testsupport::TempDir temp;
  // No count of removed folders can be -1, so this value surviving means the hook was never run.
  int removedMeanwhile = -1;
  beforeNextFlock = [&] { removedMeanwhile = RemoveAbandonedReplayFolders(temp.Path().string()); };
  std::string error;
  const auto folder = ReplayScratchFolder::Make(temp.Path().string(), error);
  // The hook refers to this test's locals; left in place after a run without a flock, it would
  // fire in a later test when they no longer exist.
  beforeNextFlock = nullptr;
  ASSERT_TRUE(folder) << error;
  ASSERT_NE(removedMeanwhile, -1) << "the folder was made without a lock";
  EXPECT_EQ(removedMeanwhile, 0);
  EXPECT_TRUE(std::filesystem::exists(folder->Path()));
  const std::string lockPath = folder->Path() + "/" + ReplayScratchFolder::LockFileName;
  EXPECT_TRUE(std::filesystem::is_regular_file(lockPath));
  // The same remover once more, now that the lock is held: the first call looked before the lock,
  // this one after it.
  EXPECT_EQ(RemoveAbandonedReplayFolders(temp.Path().string()), 0);
  EXPECT_TRUE(std::filesystem::exists(folder->Path()));
}

TEST(ReplayFile, PruningKeepsTheNewestReplaysAndNothingElse) {
  testsupport::TempDir data;
  std::filesystem::create_directories(ReplayFolder(data.Path().string()));
  // Names run from second 00 to 22 and are made in that order, so name and age agree on which are
  // newest. Keeping 20 of 23 removes 00, 01 and 02, which makes 03 the oldest one left.
  for (int i = 0; i < 23; ++i) {
    std::ofstream(fmt::format("{0}/replay-20261224T0100{1:02}Z-1.jsonl",
                              ReplayFolder(data.Path().string()), i))
        << Header;
  }
  // Not a replay, so it neither goes nor takes up one of the 20 places; if it were counted, four
  // files would be over the limit instead of three.
  std::ofstream(ReplayFolder(data.Path().string()) + "/notes.txt") << "mine";
  EXPECT_EQ(PruneReplays(data.Path().string(), 20), 3);
  const std::string folder = ReplayFolder(data.Path().string());
  EXPECT_FALSE(std::filesystem::exists(folder + "/replay-20261224T010002Z-1.jsonl"));
  EXPECT_TRUE(std::filesystem::exists(folder + "/replay-20261224T010003Z-1.jsonl"));
  EXPECT_TRUE(std::filesystem::exists(folder + "/notes.txt"));
  EXPECT_EQ(PruneReplays(data.Path().string(), 20), 0);
}

}  // namespace
}  // namespace lightfoot
