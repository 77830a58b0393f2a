/*
 * Feeds JSON text, settings files and unusual paths to the engine's file code and checks what is
 * refused, what survives and what the player is told. A settings test writes a file into a
 * temporary folder, opens a store on it, then looks at the values, the copies kept beside it and
 * the posted notices. Faults and the write listener are installed through process-wide hooks that
 * read file-level globals, so a test must set the global first and clear both afterwards. Notices
 * are shared too, which is why loops reset them before each case.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/AtomicFile.h"
#include "engine/JsonText.h"
#include "engine/Log.h"
#include "engine/Notices.h"
#include "engine/StoredSettings.h"

#include "support/TempDir.h"

namespace {

using testsupport::TempDir;

// Each message must start with the engine's own prefix and must not carry the JSON library's
// exception tag, so a reader sees the reason and not library internals.
TEST(JsonTextTest, RefusesWhatWouldCrashOrThrowAndSaysWhy) {
  struct Case {
    std::string text;
    const char* reason;  // a part of the message
  };
  // The 129 opening braces are also a syntax error at the second one, yet the depth message is
  // expected, so depth has to be judged before the parser gets the text. 1e309 is well-formed but
  // beyond the largest double, about 1.8e308.
  const std::vector<Case> cases = {
      {std::string(100000, '[') + std::string(100000, ']'), "nesting deeper than 128 levels"},
      {std::string(129, '{'), "nesting deeper than 128 levels"},
      {R"({"a": 1e309})", "number overflow"},
      {R"([-1e309])", "number overflow"},
      {R"({"a": 1,})", "parse error"},
      {"", "parse error"},
      {"\"\xff\"", "parse error"},
  };
  for (const Case& c : cases) {
    nlohmann::json json;
    std::string error;
    EXPECT_FALSE(engine::ParseJsonText(c.text, json, error)) << c.text.substr(0, 40);
    // Searching backwards from position 0 can match only at the start, so this is a starts-with
    // check.
    EXPECT_EQ(error.rfind("not valid JSON: ", 0), 0u) << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_EQ(error.find("[json.exception"), std::string::npos) << error;
  }
}

TEST(JsonTextTest, AcceptsTheDepthLimitABomAndBracketsInsideStrings) {
  nlohmann::ordered_json json;
  std::string error;
  // Exactly 128 levels pass here, while 129 are refused in the test above.
  const std::string atLimit = std::string(128, '[') + std::string(128, ']');
  EXPECT_TRUE(engine::ParseJsonText(atLimit, json, error)) << error;
  // The string value holds an escaped quote followed by more brackets. A depth count that took
  // that quote for the end of the string would go wrong on what follows.
  EXPECT_TRUE(
      engine::ParseJsonText("\xEF\xBB\xBF"
                            R"({"a": "[[[[{{{{\"]]"})",
                            json, error))
      << error;
  EXPECT_EQ(json["a"], "[[[[{{{{\"]]");
  EXPECT_TRUE(engine::ParseJsonText(R"({"big": 1e308})", json, error)) << error;
}

class StoredSettingsFileTest : public ::testing::Test {
 protected:
  // Notices outlive a test, so they are emptied here for whichever test runs next in the process.
  ~StoredSettingsFileTest() override { engine::Notices::Reset(); }
  std::string Path() const { return dir_ / "settings.prefs.json"; }
  std::vector<std::string> Copies() const {
    return testsupport::FilesStartingWith(Path() + ".corrupt-");
  }
  // The temporary stream closes at the end of the statement, so the bytes are in the file before a
  // store opens it. Binary mode keeps them exact for the later comparison with the copy.
  void Write(const std::string& text) const { std::ofstream(Path(), std::ios::binary) << text; }

  TempDir dir_;
  engine::LogCapture log_;
};

// Files the store cannot take as they are: a copy is kept before the next save could drop
// anything, the values that can be read stay, and nothing throws.
TEST_F(StoredSettingsFileTest, HostileFilesAreKeptAsideWithTheReadableValuesKept) {
  struct Case {
    std::string text;
    int terms;  // the readable value that must survive, or -1 when none can
  };
  // A number that overflows a double fails the whole parse, so terms is lost with it. The values
  // 0.5, 10000000000 (above the 32-bit limit of 2147483647), a list and 2^64 - 1 parse well but do
  // not fit the store, so just they are dropped and terms stays 1. An array at the top level is
  // valid JSON without any keys to read.
  const std::vector<Case> cases = {
      {std::string(50000, '[') + std::string(50000, ']'), -1},
      {R"({"terms": 1, "volume": 1e309})", -1},
      {R"({"terms": 1, "volume": 0.5})", 1},
      {R"({"terms": 1, "count": 10000000000})", 1},
      {R"({"terms": 1, "list": [1, 2]})", 1},
      {R"({"terms": 1, "huge": 18446744073709551615})", 1},
      {"[1, 2]", -1},
      {"{ not json", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 40));
    // Copies of the case before are deleted so that the count of one below speaks for this case
    // alone.
    for (const auto& copy : Copies()) std::filesystem::remove(copy);
    engine::Notices::Reset();
    Write(c.text);
    engine::StoredSettings settings(Path());
    // The default of -1 doubles as the mark for a value that could not be read.
    EXPECT_EQ(settings.GetInt("terms", -1), c.terms);
    const auto copies = Copies();
    ASSERT_EQ(copies.size(), 1u);
    std::string kept;
    ASSERT_TRUE(engine::ReadWholeFile(copies[0], &kept));
    // The copy must equal the file as it was, including the parts the store dropped.
    EXPECT_EQ(kept, c.text);
    EXPECT_EQ(engine::Notices::Posted().size(), 1u);
  }
}

// The two stores open right after each other, so the names of the copies must differ even without
// time passing between them.
TEST_F(StoredSettingsFileTest, ASecondBadFileNeverReplacesTheFirstCopy) {
  Write("{ first");
  { engine::StoredSettings first(Path()); }
  Write("{ second");
  { engine::StoredSettings second(Path()); }
  const auto copies = Copies();
  ASSERT_EQ(copies.size(), 2u);
  std::string a;
  std::string b;
  engine::ReadWholeFile(copies[0], &a);
  engine::ReadWholeFile(copies[1], &b);
  // The order in which the copies are listed is not relied on; it is enough that they differ.
  EXPECT_NE(a, b);
}

TEST_F(StoredSettingsFileTest, GoodFilesLeaveNoCopyAndOrphansAreRemoved) {
  // The lowest 32-bit integer is still in range and must not be treated as a value that does not
  // fit.
  Write(R"({"terms": 1, "name": "agent", "low": -2147483648})");
  // This stands for the half-written temporary file of an interrupted save: a dot, the settings
  // file's name and a random ending. Opening the store has to remove it.
  std::ofstream(dir_ / ".settings.prefs.json.q1W2e3") << "half";
  engine::StoredSettings settings(Path());
  EXPECT_EQ(settings.GetInt("low"), -2147483648);
  EXPECT_EQ(settings.GetString("name"), "agent");
  EXPECT_TRUE(Copies().empty());
  EXPECT_FALSE(std::filesystem::exists(dir_ / ".settings.prefs.json.q1W2e3"));
}

// Paths the read fault makes unreadable, as for a file of another owner or with mode 000.
std::string gUnreadablePath;
// A plain function holds no state, so the path to fail on comes from the global. When that is
// empty it matches no real path.
bool IsUnreadablePath(const std::string& path) { return path == gUnreadablePath; }

// Whatever lies at the path, the read returns at once with what it is, never blocking on a pipe
// or streaming a device without end.
TEST(ReadFileTest, OnlyRegularFilesOfASaneSizeAreRead) {
  TempDir dir;
  struct Case {
    const char* name;
    void (*make)(const std::string& path);
    engine::ReadStatus status;
    const char* says;
  };
  // The device case is a link to /dev/zero, so the verdict must follow the link to its target. The
  // sizes 2049 and 2048 sit on either side of the limit passed below.
  const Case cases[] = {
      {"missing", [](const std::string&) {}, engine::ReadStatus::Missing, "does not exist"},
      {"folder", [](const std::string& p) { std::filesystem::create_directory(p); },
       engine::ReadStatus::Refused, "is a folder"},
      {"named pipe", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
       engine::ReadStatus::Refused, "is a named pipe"},
      {"device", [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); },
       engine::ReadStatus::Refused, "is a device"},
      {"too large",
       [](const std::string& p) { std::ofstream(p, std::ios::binary) << std::string(2049, 'x'); },
       engine::ReadStatus::Refused, "is larger than 2 KiB (2049 bytes)"},
      {"unreadable",
       [](const std::string& p) {
         std::ofstream(p) << "{}";
         // The refusal comes from the fault hook and not from file permissions, so the case also
         // works for a user who may read everything.
         gUnreadablePath = p;
       },
       engine::ReadStatus::Unreadable, "cannot be opened: Permission denied"},
      {"at the limit",
       [](const std::string& p) { std::ofstream(p, std::ios::binary) << std::string(2048, 'x'); },
       engine::ReadStatus::Ok, ""},
  };
  engine::SetReadFaultForTesting(&IsUnreadablePath);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir / c.name;
    c.make(path);
    std::string contents = "untouched";
    std::string error;
    EXPECT_EQ(engine::ReadFile(path, &contents, &error, 2048), c.status);
    // Searching for the empty text of the Ok case succeeds at position 0, so that case makes no
    // demand on the message.
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    // A read that fails must leave the caller's string alone: "untouched" has 9 characters.
    EXPECT_EQ(contents.size(), c.status == engine::ReadStatus::Ok ? 2048u : 9u);
  }
  engine::SetReadFaultForTesting(nullptr);
  gUnreadablePath.clear();
}

// A settings file that cannot be read cannot be kept aside either: it is never written over,
// the player is told, and the next store that can read it has every value.
TEST_F(StoredSettingsFileTest, AFileThatCannotBeReadIsNeverWrittenOver) {
  const std::string answers = R"({"consent": 1, "trial_skins": "Redmask", "rateApp": 1})";
  struct Case {
    const char* name;
    void (*make)(const std::string& path, const std::string& answers);
  };
  const Case cases[] = {
      {"unreadable",
       [](const std::string& p, const std::string& text) {
         std::ofstream(p) << text;
         gUnreadablePath = p;
       }},
      {"folder",
       [](const std::string& p, const std::string&) { std::filesystem::create_directory(p); }},
      {"named pipe",
       [](const std::string& p, const std::string&) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
  };
  engine::SetReadFaultForTesting(&IsUnreadablePath);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The path may hold a file, a folder or a pipe from the case before, and this removes any of
    // them.
    std::filesystem::remove_all(Path());
    engine::Notices::Reset();
    c.make(Path(), answers);
    {
      // The store ends with this block, so a write made while it is destroyed would also show in
      // the checks that follow.
      engine::StoredSettings settings(Path());
      EXPECT_TRUE(settings.IsLocked());
      EXPECT_FALSE(settings.HasKey("consent"));
      settings.SetInt("consent", 0);
      EXPECT_FALSE(settings.Save());
      const auto notices = engine::Notices::Posted();
      // Opening the file and the refused save together post a single notice.
      ASSERT_EQ(notices.size(), 1u);
      EXPECT_NE(notices[0].find("does not save them"), std::string::npos) << notices[0];
    }
    EXPECT_TRUE(Copies().empty());
    gUnreadablePath.clear();
    // Just the unreadable case leaves a regular file. Had a save replaced the folder or the pipe
    // with one, it would come this way too and fail, because consent would not be 1.
    if (std::filesystem::is_regular_file(Path())) {
      engine::StoredSettings later(Path());
      EXPECT_FALSE(later.IsLocked());
      EXPECT_EQ(later.GetInt("consent"), 1);
      EXPECT_EQ(later.GetString("trial_skins"), "Redmask");
    } else {
      EXPECT_TRUE(std::filesystem::exists(Path()));
    }
  }
  engine::SetReadFaultForTesting(nullptr);
}

// The browser copies each completed save to lasting storage from this listener: it must hear
// every completed write, with its path, and no write that failed part-way.
std::vector<std::string> gWritten;
void RecordWrite(const std::string& path) { gWritten.push_back(path); }
const char* gFailAt = nullptr;
// The null check comes first because comparing a string with a null pointer is undefined.
bool FailAt(const char* step) { return gFailAt && std::string(step) == gFailAt; }

TEST(AtomicWriteListenerTest, HearsCompletedWritesOnly) {
  TempDir dir;
  const std::string path = (dir.Path() / "gameData.json").string();
  gWritten.clear();
  engine::SetAtomicWriteListener(&RecordWrite);
  std::string error;
  ASSERT_TRUE(engine::WriteFileAtomically(path, "{}", &error)) << error;
  engine::SetAtomicWriteFaultForTesting(&FailAt);
  // The last step fails after the rename, when the new file is already in place, and even then the
  // write must return false and stay unreported.
  for (const char* step : {"write", "fsync", "rename", "dirsync"}) {
    gFailAt = step;
    EXPECT_FALSE(engine::WriteFileAtomically(path, "{\"a\":1}", &error)) << step;
  }
  engine::SetAtomicWriteFaultForTesting(nullptr);
  gFailAt = nullptr;
  engine::SetAtomicWriteListener(nullptr);
  ASSERT_TRUE(engine::WriteFileAtomically(path, "{}", &error)) << error;
  // One entry proves three things: the first write was heard, the four failed ones were not, and
  // the last one came after the listener was removed.
  EXPECT_EQ(gWritten, std::vector<std::string>{path});
}

}  // namespace
