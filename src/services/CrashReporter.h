#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <signal.h>

namespace lightfoot {

// Stands in for the crash reporter. Custom keys are kept in a fixed table allocated up front; on a
// fatal signal (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) a handler running on its own signal stack
// writes a report "crash-<unix time>-<pid>.txt" to the data folder with the signal, the build
// version, the raw addresses of the crashing thread's frames and every key, then puts the default
// action back and raises the signal again (the process ends as it would have without the handler).
//
// The handler only calls async-signal-safe functions (open, write, read, fsync, close,
// clock_gettime, nanosleep, getpid, sigaction, raise) on buffers prepared by Install: no
// allocation, no stdio, no locks. The frames are found by following the frame-pointer chain from
// the interrupted context; each step is read through a pipe made by Install, so a broken chain
// ends the list (the kernel refuses the bad address) instead of faulting again. Builds that omit
// frame pointers list the faulting address and fewer callers (the project builds with them). The
// report names the executable and its load address so addresses can be resolved offline:
// `lightfoot-tool crash-report FILE` does that with addr2line.
//
// Keys are set on the main thread. Install and Uninstall also run there: the signal stack belongs
// to the thread that installs it, so a stack overflow is reported when it happens on that thread.
// One reporter can be installed at a time.
class CrashReporter {
 public:
  static constexpr int MaxKeys = 64;
  static constexpr std::size_t MaxNameBytes = 63;    // longer names are cut to this
  static constexpr std::size_t MaxValueBytes = 255;  // longer values are cut to this
  static constexpr int MaxFrames = 64;
  static constexpr std::size_t MaxBuildVersionBytes = 63;
  static constexpr const char* ReportPrefix = "crash-";
  static constexpr const char* ReportSuffix = ".txt";

  CrashReporter();
  ~CrashReporter();  // uninstalls
  CrashReporter(const CrashReporter&) = delete;
  CrashReporter& operator=(const CrashReporter&) = delete;

  // Installs the signal handlers; reports go to `dataDir`. Returns false, with a warning, when
  // another reporter is installed, the folder name is too long, or the handlers cannot be set.
  bool Install(const std::string& dataDir, const std::string& buildVersion);
  // Puts the handlers and the signal stack that were there before back in place.
  void Uninstall();
  bool IsInstalled() const { return installed_; }

  // Sets or replaces a key. Long names and values are cut at a character boundary; line breaks
  // and other control characters become blanks so every key stays on one line of the report.
  // When all slots hold other keys, the new key is dropped (the first drop is logged).
  void SetCustomKey(std::string_view name, std::string_view value);
  // The stored (possibly cut) value of a key.
  std::optional<std::string> CustomKey(std::string_view name) const;
  int KeyCount() const { return keyCount_.load(std::memory_order_relaxed); }

  // The newest report of an earlier run in `dataDir`, if any (the game logs it at the next start).
  static std::optional<std::string> PendingReport(const std::string& dataDir);
  // Marks a report as seen (it is renamed with ".seen" appended), so the next start does not log
  // it again. Returns false when the file cannot be renamed.
  static bool DismissReport(const std::string& reportPath);

 private:
  struct Slot {
    char name[MaxNameBytes + 1] = {};
    char value[MaxValueBytes + 1] = {};
    std::atomic<std::size_t> valueLength{0};
  };
  static constexpr int kSignalCount = 5;
  static constexpr std::size_t kPathBytes = 4096;

  static void HandleSignal(int signal, siginfo_t* info, void* context);
  void WriteReport(int signal, const siginfo_t* info, const void* context);
  int CollectFrames(const void* context);
  bool ReadWord(std::uintptr_t address, std::uintptr_t* word) const;
  bool ReadBytes(std::uintptr_t address, void* bytes, std::size_t count) const;
  // Whether the instruction before `returnAddress` is a direct call of the function that holds
  // `pc` (x86-64 only).
  bool IsDirectCallInto(std::uintptr_t returnAddress, std::uintptr_t pc) const;
  Slot* FindSlot(std::string_view name);
  const Slot* FindSlot(std::string_view name) const;

  std::array<Slot, MaxKeys> slots_;
  std::atomic<int> keyCount_{0};
  bool warnedFull_ = false;

  // Prepared by Install for the handler.
  std::array<char, kPathBytes> pathPrefix_ = {};  // "<data folder>/crash-"
  std::size_t pathPrefixLength_ = 0;
  std::array<char, kPathBytes + 64> reportPath_ = {};
  std::array<char, MaxBuildVersionBytes + 1> buildVersion_ = {};
  std::array<char, kPathBytes> executablePath_ = {};
  std::uintptr_t executableBase_ = 0;
  std::uintptr_t codeStart_ = 0;  // the executable's code, for telling return addresses
  std::uintptr_t codeEnd_ = 0;
  std::array<std::uintptr_t, MaxFrames> frames_ = {};
  int probePipe_[2] = {-1, -1};  // checks the frame chain's addresses without touching them

  bool installed_ = false;
  std::unique_ptr<char[]> signalStack_;
  std::size_t signalStackBytes_ = 0;
  stack_t previousStack_ = {};
  struct sigaction previousActions_[kSignalCount] = {};
};

}  // namespace lightfoot
