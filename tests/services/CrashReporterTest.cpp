/*
 * Crashes forked child processes on purpose and checks, from the parent, both how the child died
 * and the report it left behind. CrashInChild installs the reporter, sets a fixed group of keys
 * and runs the crash. ReadReport then fetches the pending report, and ExpectFullReport compares it
 * with those same keys, so the two functions must be changed together. The last tests need no
 * crash: they use a reporter inside the test process to check the key slots and the restoring of
 * signal handlers.
 */
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/Log.h"

#include "services/CrashReporter.h"
#include "support/TempDir.h"

namespace {

using lightfoot::CrashReporter;
using testsupport::TempDir;

// Runs `crash` in a child process that has installed a reporter over `dir` and set a few keys;
// returns the child's wait status.
int CrashInChild(const std::string& dir, const std::function<void()>& crash) {
  // The crash has to end a process of its own, since the fatal signal would otherwise take the
  // test run with it.
  const pid_t pid = ::fork();
  if (pid == 0) {
    CrashReporter reporter;
    // The exit codes tell failures apart: 90 means the reporter was not installed, 91 that the
    // crash function returned. Either one is a normal exit, so the callers' WIFSIGNALED check
    // fails. _exit also skips the exit handlers and output buffers copied from the parent.
    if (!reporter.Install(dir, "1.2.3-test")) ::_exit(90);
    reporter.SetCustomKey("level", "7");
    reporter.SetCustomKey("game_state", "Play");
    // The line break would split the entry over two lines of the report, so it is expected back as
    // a space.
    reporter.SetCustomKey("spawn_obstacle", "location: city\nlevel: 2");
    // Longer than a value slot, so the report must hold only the first MaxValueBytes characters.
    reporter.SetCustomKey("remote_config", std::string(300, 'x'));
    reporter.SetCustomKey("level", "8");  // replaced, not added
    crash();
    ::_exit(91);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  // The raw wait status, to be taken apart with WIFSIGNALED, WTERMSIG and WEXITSTATUS.
  return status;
}

// Gives an empty string when no report is pending, so the searches in it simply fail.
std::string ReadReport(const std::string& dir) {
  const auto report = CrashReporter::PendingReport(dir);
  if (!report) return "";
  std::ifstream in(*report);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void ExpectFullReport(const std::string& report, const std::string& signalLine) {
  EXPECT_NE(report.find("Lightfoot crash report\n"), std::string::npos);
  EXPECT_NE(report.find(signalLine), std::string::npos);
  EXPECT_NE(report.find("build: 1.2.3-test\n"), std::string::npos);
  EXPECT_NE(report.find("backtrace:\n#0 0x"), std::string::npos) << "at least the faulting frame";
  // Every key, in the order first written, on one line each, long values cut to the slot size.
  const std::string keys =
      "keys:\nlevel = 8\ngame_state = Play\nspawn_obstacle = location: city level: 2\n"
      "remote_config = " +
      std::string(CrashReporter::MaxValueBytes, 'x') + "\nend\n";
  // The keys are searched for as one block, so a missing, extra or reordered key fails, as does a
  // report that stops before its end line.
  EXPECT_NE(report.find(keys), std::string::npos);
}

// A signal to raise and the exact report line expected for it, with the signal's number as Linux
// has it on x86 and ARM.
struct SignalCase {
  const char* name;
  int signal;
  const char* line;
};

// Test output shows the case's name, not the bytes of the struct.
void PrintTo(const SignalCase& c, std::ostream* os) { *os << c.name; }

class CrashReporterSignalTest : public ::testing::TestWithParam<SignalCase> {};

TEST_P(CrashReporterSignalTest, ReportsThenDiesOfTheSignal) {
  const SignalCase& c = GetParam();
  TempDir dir;
  const int status = CrashInChild(dir.Path().string(), [&] { ::raise(c.signal); });
  ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
  // The reporter must not swallow the signal: whoever waits for the process still sees the real
  // cause of death.
  EXPECT_EQ(WTERMSIG(status), c.signal) << "the default action ends the process";
  const std::string report = ReadReport(dir.Path().string());
  ASSERT_FALSE(report.empty());
  ExpectFullReport(report, c.line);
  EXPECT_NE(report.find("pid: "), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(FatalSignals, CrashReporterSignalTest,
                         ::testing::Values(SignalCase{"SIGSEGV", SIGSEGV, "signal: SIGSEGV (11)\n"},
                                           SignalCase{"SIGBUS", SIGBUS, "signal: SIGBUS (7)\n"},
                                           SignalCase{"SIGFPE", SIGFPE, "signal: SIGFPE (8)\n"},
                                           SignalCase{"SIGILL", SIGILL, "signal: SIGILL (4)\n"},
                                           SignalCase{"SIGABRT", SIGABRT, "signal: SIGABRT (6)\n"}),
                         [](const ::testing::TestParamInfo<SignalCase>& testCase) {
                           return std::string(testCase.param.name);
                         });

TEST(CrashReporterTest, ARealInvalidReadIsReportedWithItsAddress) {
  TempDir dir;
  const int status = CrashInChild(dir.Path().string(), [] {
    // Volatile, so the compiler cannot work out the address beforehand and must perform the read.
    // Address 16 lies in the unmapped lowest page and appears in the report as 0x10.
    volatile std::uintptr_t address = 16;
    const int value = *reinterpret_cast<volatile int*>(address);
    ::_exit(value);
  });
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGSEGV);
  const std::string report = ReadReport(dir.Path().string());
  ExpectFullReport(report, "signal: SIGSEGV (11)\nfault address: 0x10\n");
}

// Calls itself until the stack runs out. Depth starts at 0 and only grows, so the condition holds
// on each call. The volatile buffer takes at least 512 bytes per call, and the addition after the
// inner call leaves work to do on return, which keeps it from becoming a loop. A stack of 8 MB
// would be used up after at most 16384 calls, long before depth could overflow.
int Recurse(int depth) {
  volatile char pad[512];
  pad[0] = static_cast<char>(depth);
  if (pad[0] != 127 || depth >= 0) return Recurse(depth + 1) + pad[0];
  return pad[0];
}

// A handler cannot run on the stack that has just overflowed, so this report can only be written
// if the reporter gave its handler a separate one.
TEST(CrashReporterTest, AStackOverflowIsReportedFromTheSignalStack) {
  TempDir dir;
  const int status = CrashInChild(dir.Path().string(), [] { ::_exit(Recurse(0)); });
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGSEGV);
  const std::string report = ReadReport(dir.Path().string());
  ExpectFullReport(report, "signal: SIGSEGV (11)\n");
#if !defined(__OPTIMIZE__)
  // With frame pointers (unoptimised builds) the deep chain fills the capped list without
  // running off its end.
  EXPECT_NE(report.find("#" + std::to_string(CrashReporter::MaxFrames - 1) + " 0x"),
            std::string::npos)
      << report;
#endif
}

TEST(CrashReporterTest, KeysAreCutToTheirSlotsAndNewKeysDroppedWhenAllSlotsAreUsed) {
  engine::LogCapture log;
  CrashReporter reporter;
  // A cut never splits a character: 254 bytes of "a" then a two-byte "é" leaves 254 bytes.
  std::string skin(254, 'a');
  // The string is now 256 bytes long, and its last character takes up bytes 255 and 256.
  skin += "\xC3\xA9";
  reporter.SetCustomKey("skin", skin);
  EXPECT_EQ(reporter.CustomKey("skin"), std::string(254, 'a'));
  reporter.SetCustomKey(std::string(100, 'k'), "v");
  // The lookup uses the shortened name, which is the one the key was stored under.
  EXPECT_EQ(reporter.CustomKey(std::string(CrashReporter::MaxNameBytes, 'k')), "v");
  reporter.SetCustomKey("", "ignored");
  // The skin and the shortened name. The empty name took no slot.
  EXPECT_EQ(reporter.KeyCount(), 2);

  // Starts at the present count, so exactly the free slots are filled, whatever MaxKeys is.
  for (int i = reporter.KeyCount(); i < CrashReporter::MaxKeys; ++i)
    reporter.SetCustomKey("key" + std::to_string(i), "x");
  reporter.SetCustomKey("one_too_many", "x");
  // A second drop, needed to show that the warning is not repeated.
  reporter.SetCustomKey("two_too_many", "x");
  EXPECT_EQ(reporter.KeyCount(), CrashReporter::MaxKeys);
  EXPECT_FALSE(reporter.CustomKey("one_too_many"));
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1) << "the first drop is reported once";
  reporter.SetCustomKey("skin", "agent");  // existing keys can still change
  EXPECT_EQ(reporter.CustomKey("skin"), "agent");
}

TEST(CrashReporterTest, UninstallPutsThePreviousHandlersBack) {
  TempDir dir;
  struct sigaction before = {};
  // With no new action given, sigaction only reads the current one. sigaltstack is used in the
  // same way below.
  sigaction(SIGSEGV, nullptr, &before);
  stack_t stackBefore = {};
  sigaltstack(nullptr, &stackBefore);
  {
    // No explicit uninstall follows: the destructor at the end of this block has to restore the
    // handlers and the signal stack.
    CrashReporter reporter;
    ASSERT_TRUE(reporter.Install(dir.Path().string(), "1"));
    // Destroyed before the first reporter although its Install failed, so its destructor runs
    // while the other one is still installed.
    CrashReporter second;
    EXPECT_FALSE(second.Install(dir.Path().string(), "1")) << "one reporter at a time";
    struct sigaction during = {};
    sigaction(SIGSEGV, nullptr, &during);
    // Shows that the handler really was replaced. Without this, the comparison after the block
    // would also pass if Install did nothing.
    EXPECT_NE(during.sa_sigaction, before.sa_sigaction);
  }
  struct sigaction after = {};
  sigaction(SIGSEGV, nullptr, &after);
  EXPECT_EQ(after.sa_sigaction, before.sa_sigaction);
  stack_t stackAfter = {};
  sigaltstack(nullptr, &stackAfter);
  EXPECT_EQ(stackAfter.ss_sp, stackBefore.ss_sp) << "the earlier signal stack is back";
  EXPECT_EQ(stackAfter.ss_flags, stackBefore.ss_flags);
}

}  // namespace
