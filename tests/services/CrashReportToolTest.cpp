#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "services/CrashReporter.h"
#include "services/FirebaseManager.h"
#include "support/TempDir.h"

namespace {

using lightfoot::CrashReporter;
using lightfoot::FirebaseManager;

// A chain of real calls, so an optimised build must walk its frame pointers to list them.
[[gnu::noinline]] void CrashDeepInside(volatile int* target) {
  *target = 1;
  asm volatile("" ::: "memory");
}
[[gnu::noinline]] void CrashInTheMiddle(volatile int* target) {
  CrashDeepInside(target);
  asm volatile("" ::: "memory");
}
[[gnu::noinline]] void CrashAtTheTop(volatile int* target) {
  CrashInTheMiddle(target);
  asm volatile("" ::: "memory");
}

std::string RunTool(const std::string& arguments) {
  const std::string command = std::string("'" LF_TOOL_PATH "' ") + arguments + " 2>&1";
  std::string output;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return output;
  std::array<char, 512> buffer{};
  while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe)) output += buffer.data();
  ::pclose(pipe);
  return output;
}

TEST(CrashReportToolTest, FramesResolveToFunctionsAndKeysSetBeforeTheServicesAreIn) {
  testsupport::TempDir dir;
  const pid_t pid = ::fork();
  if (pid == 0) {
    // Keys written before the reporter or the suite exist still reach the report.
    FirebaseManager::SetCustomKey("early_key", "before anything");
    if (!FirebaseManager::InstallCrashReporter(dir.Path().string(), "9.9-test")) ::_exit(90);
    // Not null: the sanitizer build would stop a null store before it faults.
    volatile int* volatile nowhere = reinterpret_cast<volatile int*>(std::uintptr_t{16});
    CrashAtTheTop(nowhere);
    ::_exit(91);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  const auto report = CrashReporter::PendingReport(dir.Path().string());
  ASSERT_TRUE(report);

  const std::string output = RunTool("crash-report '" + *report + "'");
  EXPECT_NE(output.find("early_key = before anything"), std::string::npos) << output;
  EXPECT_NE(output.find("build: 9.9-test"), std::string::npos) << output;
  // Each function of the chain, in order, each with its source file.
  const std::size_t deep = output.find("CrashDeepInside");
  const std::size_t middle = output.find("CrashInTheMiddle");
  const std::size_t top = output.find("CrashAtTheTop");
  ASSERT_NE(deep, std::string::npos) << output;
  ASSERT_NE(middle, std::string::npos) << output;
  ASSERT_NE(top, std::string::npos) << output;
  EXPECT_LT(deep, middle);
  EXPECT_LT(middle, top);
  EXPECT_NE(output.find("CrashReportToolTest.cpp:"), std::string::npos) << output;
}

TEST(CrashReportToolTest, AMissingReportIsAClearError) {
  const std::string output = RunTool("crash-report /nonexistent/crash-1.txt");
  EXPECT_NE(output.find("/nonexistent/crash-1.txt: does not exist"), std::string::npos) << output;
}

}  // namespace
