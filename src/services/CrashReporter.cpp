#include "services/CrashReporter.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <link.h>
#include <time.h>
#include <ucontext.h>
#include <unistd.h>

#include "engine/Log.h"

namespace lightfoot {
namespace {

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr std::size_t kSignalStackBytes = 64 * 1024;

// The installed reporter, read by the handler. Lock-free, so reading it in a handler is safe.
std::atomic<CrashReporter*> gInstalled{nullptr};
// Set by the first crashing thread; another thread that crashes meanwhile waits for its report.
std::atomic<bool> gHandling{false};
std::atomic<bool> gReportWritten{false};

const char* SignalName(int signal) {
  switch (signal) {
    case SIGSEGV:
      return "SIGSEGV";
    case SIGBUS:
      return "SIGBUS";
    case SIGFPE:
      return "SIGFPE";
    case SIGILL:
      return "SIGILL";
    case SIGABRT:
      return "SIGABRT";
    default:
      return "signal";
  }
}

std::size_t TextLength(const char* text, std::size_t limit) {
  std::size_t length = 0;
  while (length < limit && text[length] != '\0') ++length;
  return length;
}

// Formats into a small buffer on the signal stack and writes it out in chunks; no allocation.
class SignalSafeWriter {
 public:
  explicit SignalSafeWriter(int fd) : fd_(fd) {}

  void Text(const char* text, std::size_t length) {
    while (length > 0) {
      if (used_ == sizeof(buffer_)) Flush();
      const std::size_t chunk = std::min(length, sizeof(buffer_) - used_);
      std::memcpy(buffer_ + used_, text, chunk);
      used_ += chunk;
      text += chunk;
      length -= chunk;
    }
  }
  void Text(const char* text) { Text(text, TextLength(text, 4096)); }

  void Decimal(long long value) {
    char digits[24];
    std::size_t count = 0;
    const bool negative = value < 0;
    unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(value)
                                            : static_cast<unsigned long long>(value);
    do {
      digits[count++] = static_cast<char>('0' + magnitude % 10);
      magnitude /= 10;
    } while (magnitude != 0);
    if (negative) Text("-", 1);
    while (count > 0) Text(&digits[--count], 1);
  }

  void Hex(std::uintptr_t value) {
    char digits[2 * sizeof(value)];
    std::size_t count = 0;
    do {
      digits[count++] = "0123456789abcdef"[value & 0xF];
      value >>= 4;
    } while (value != 0);
    Text("0x", 2);
    while (count > 0) Text(&digits[--count], 1);
  }

  void Flush() {
    const char* data = buffer_;
    std::size_t left = used_;
    while (left > 0) {
      const ssize_t written = ::write(fd_, data, left);
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) break;  // nothing more can be saved
      data += written;
      left -= static_cast<std::size_t>(written);
    }
    used_ = 0;
  }

 private:
  int fd_;
  char buffer_[2048];
  std::size_t used_ = 0;
};

// The cut position that keeps at most `limit` bytes without splitting a UTF-8 sequence.
std::size_t CutAtCharacter(std::string_view text, std::size_t limit) {
  if (text.size() <= limit) return text.size();
  std::size_t cut = limit;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return cut;
}

// Copies a cut, one-line form of `text` into `target` (which holds limit + 1 bytes).
std::size_t CopyOneLine(std::string_view text, std::size_t limit, char* target) {
  const std::size_t length = CutAtCharacter(text, limit);
  for (std::size_t i = 0; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    target[i] = byte < 0x20 || byte == 0x7F ? ' ' : text[i];
  }
  target[length] = '\0';
  return length;
}

void ClosePipe(int (&fds)[2]) {
  for (int& fd : fds) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
}

// The interrupted program counter, frame pointer and stack pointer.
bool InterruptedFrame(const void* context, std::uintptr_t* pc, std::uintptr_t* fp,
                      std::uintptr_t* sp) {
  if (!context) return false;
  const auto* user = static_cast<const ucontext_t*>(context);
#if defined(__x86_64__)
  *pc = static_cast<std::uintptr_t>(user->uc_mcontext.gregs[REG_RIP]);
  *fp = static_cast<std::uintptr_t>(user->uc_mcontext.gregs[REG_RBP]);
  *sp = static_cast<std::uintptr_t>(user->uc_mcontext.gregs[REG_RSP]);
  return true;
#elif defined(__aarch64__)
  *pc = static_cast<std::uintptr_t>(user->uc_mcontext.pc);
  *fp = static_cast<std::uintptr_t>(user->uc_mcontext.regs[29]);
  *sp = static_cast<std::uintptr_t>(user->uc_mcontext.sp);
  return true;
#else
  static_cast<void>(user);
  static_cast<void>(pc);
  static_cast<void>(fp);
  static_cast<void>(sp);
  return false;
#endif
}

// Where the executable is loaded and where its code lies.
struct ExecutableImage {
  std::uintptr_t base = 0;
  std::uintptr_t codeStart = 0;
  std::uintptr_t codeEnd = 0;
};

int FindExecutableBase(dl_phdr_info* info, size_t, void* data) {
  // The first object listed is the executable itself.
  auto* image = static_cast<ExecutableImage*>(data);
  image->base = static_cast<std::uintptr_t>(info->dlpi_addr);
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const auto& segment = info->dlpi_phdr[i];
    if (segment.p_type != PT_LOAD || (segment.p_flags & PF_X) == 0) continue;
    const std::uintptr_t start = image->base + segment.p_vaddr;
    const std::uintptr_t end = start + segment.p_memsz;
    if (image->codeStart == 0 || start < image->codeStart) image->codeStart = start;
    if (end > image->codeEnd) image->codeEnd = end;
  }
  return 1;
}

}  // namespace

CrashReporter::CrashReporter() = default;

CrashReporter::~CrashReporter() { Uninstall(); }

bool CrashReporter::Install(const std::string& dataDir, const std::string& buildVersion) {
  if (installed_) return true;
  CrashReporter* expected = nullptr;
  if (!gInstalled.compare_exchange_strong(expected, this)) {
    engine::Log::Warning("Another crash reporter is already installed");
    return false;
  }

  const std::string prefix = dataDir + "/" + ReportPrefix;
  if (prefix.size() >= pathPrefix_.size() - 1) {
    gInstalled.store(nullptr);
    engine::Log::Warning("Crash reports are off: the data folder name is too long ({0})", dataDir);
    return false;
  }
  std::memcpy(pathPrefix_.data(), prefix.data(), prefix.size());
  pathPrefix_[prefix.size()] = '\0';
  pathPrefixLength_ = prefix.size();
  CopyOneLine(buildVersion, MaxBuildVersionBytes, buildVersion_.data());

  ExecutableImage image;
  dl_iterate_phdr(&FindExecutableBase, &image);
  executableBase_ = image.base;
  codeStart_ = image.codeStart;
  codeEnd_ = image.codeEnd;
  const ssize_t pathLength =
      ::readlink("/proc/self/exe", executablePath_.data(), executablePath_.size() - 1);
  executablePath_[pathLength > 0 ? static_cast<std::size_t>(pathLength) : 0] = '\0';
  if (pipe2(probePipe_, O_CLOEXEC | O_NONBLOCK) != 0) probePipe_[0] = probePipe_[1] = -1;

  signalStackBytes_ = kSignalStackBytes + static_cast<std::size_t>(SIGSTKSZ);
  signalStack_ = std::make_unique<char[]>(signalStackBytes_);
  stack_t stack = {};
  stack.ss_sp = signalStack_.get();
  stack.ss_size = signalStackBytes_;
  if (sigaltstack(&stack, &previousStack_) != 0) {
    gInstalled.store(nullptr);
    ClosePipe(probePipe_);
    signalStack_.reset();
    engine::Log::Warning("Crash reports are off: no signal stack ({0})", std::strerror(errno));
    return false;
  }

  struct sigaction action = {};
  action.sa_sigaction = &CrashReporter::HandleSignal;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (int signal : kFatalSignals) sigaddset(&action.sa_mask, signal);
  for (int i = 0; i < kSignalCount; ++i) sigaction(kFatalSignals[i], &action, &previousActions_[i]);

  installed_ = true;
  return true;
}

void CrashReporter::Uninstall() {
  if (!installed_) return;
  for (int i = 0; i < kSignalCount; ++i) sigaction(kFatalSignals[i], &previousActions_[i], nullptr);
  stack_t current = {};
  if (sigaltstack(nullptr, &current) == 0 && current.ss_sp == signalStack_.get()) {
    sigaltstack(&previousStack_, nullptr);
    signalStack_.reset();
  } else {
    // Called on another thread than Install: the installing thread may still use the stack, so
    // it is left to it rather than freed under it.
    static_cast<void>(signalStack_.release());
  }
  gInstalled.store(nullptr);
  ClosePipe(probePipe_);
  installed_ = false;
}

void CrashReporter::HandleSignal(int signal, siginfo_t* info, void* context) {
  const int savedErrno = errno;
  if (!gHandling.exchange(true)) {
    if (CrashReporter* reporter = gInstalled.load()) reporter->WriteReport(signal, info, context);
    gReportWritten.store(true);
  } else {
    // Another thread is writing the report: give it up to two seconds before this signal ends
    // the process under it.
    for (int i = 0; i < 200 && !gReportWritten.load(); ++i) {
      timespec pause = {0, 10 * 1000 * 1000};
      nanosleep(&pause, nullptr);
    }
  }
  struct sigaction fallback = {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(signal, &fallback, nullptr);
  errno = savedErrno;
  // The signal is blocked while the handler runs, so it is delivered with the default action as
  // soon as the handler returns; a fault that came from an instruction would also recur there.
  raise(signal);
}

bool CrashReporter::ReadWord(std::uintptr_t address, std::uintptr_t* word) const {
  if (probePipe_[0] < 0 || address == 0 || address % alignof(std::uintptr_t) != 0) return false;
  // write() copies from the address inside the kernel, which answers EFAULT for memory that is not
  // readable instead of raising a signal.
  const ssize_t put = ::write(probePipe_[1], reinterpret_cast<const void*>(address), sizeof(*word));
  if (put != static_cast<ssize_t>(sizeof(*word))) return false;
  return ::read(probePipe_[0], word, sizeof(*word)) == static_cast<ssize_t>(sizeof(*word));
}

bool CrashReporter::ReadBytes(std::uintptr_t address, void* bytes, std::size_t count) const {
  if (probePipe_[0] < 0 || address == 0 || count > 16) return false;
  const ssize_t put = ::write(probePipe_[1], reinterpret_cast<const void*>(address), count);
  if (put != static_cast<ssize_t>(count)) return false;
  return ::read(probePipe_[0], bytes, count) == static_cast<ssize_t>(count);
}

bool CrashReporter::IsDirectCallInto(std::uintptr_t returnAddress, std::uintptr_t pc) const {
#if defined(__x86_64__)
  // Only the executable's own code is looked at: anything else on the stack is no return address.
  if (returnAddress < codeStart_ + 5 || returnAddress >= codeEnd_) return false;
  // "call rel32" is five bytes: 0xE8 and the target's distance from the return address.
  unsigned char call[5];
  if (returnAddress < 5 || !ReadBytes(returnAddress - 5, call, sizeof(call)) || call[0] != 0xE8) {
    return false;
  }
  std::int32_t distance = 0;
  std::memcpy(&distance, call + 1, sizeof(distance));
  const std::uintptr_t target =
      returnAddress + static_cast<std::uintptr_t>(static_cast<std::intptr_t>(distance));
  // The faulting instruction lies a little after the start of the function that was called.
  return target <= pc && pc - target < 64 * 1024;
#else
  static_cast<void>(returnAddress);
  static_cast<void>(pc);
  return false;
#endif
}

int CrashReporter::CollectFrames(const void* context) {
  std::uintptr_t pc = 0;
  std::uintptr_t fp = 0;
  std::uintptr_t sp = 0;
  if (!InterruptedFrame(context, &pc, &fp, &sp)) return 0;
  int count = 0;
  frames_[static_cast<std::size_t>(count++)] = pc;
  // A leaf function may run without a frame record of its own (the compiler keeps none when it
  // needs no stack): its return address is then on top of the stack, and the frame chain starts
  // at its caller's record. Taken only when the bytes before it call the faulting function.
  std::uintptr_t top = 0;
  std::uintptr_t chainReturn = 0;
  if (ReadWord(sp, &top) && IsDirectCallInto(top, pc) &&
      !(ReadWord(fp + sizeof(std::uintptr_t), &chainReturn) && chainReturn == top)) {
    frames_[static_cast<std::size_t>(count++)] = top;
  }
  // Each frame record holds the caller's frame pointer and the return address; the chain runs
  // towards higher addresses, so a step back or a jump of more than a stack's size ends it.
  constexpr std::uintptr_t kMaxFrameBytes = 8 * 1024 * 1024;
  while (count < MaxFrames) {
    std::uintptr_t callerFp = 0;
    std::uintptr_t returnAddress = 0;
    if (!ReadWord(fp, &callerFp) || !ReadWord(fp + sizeof(std::uintptr_t), &returnAddress)) break;
    if (returnAddress == 0) break;
    frames_[static_cast<std::size_t>(count++)] = returnAddress;
    if (callerFp <= fp || callerFp - fp > kMaxFrameBytes) break;
    fp = callerFp;
  }
  return count;
}

void CrashReporter::WriteReport(int signal, const siginfo_t* info, const void* context) {
  timespec now = {};
  clock_gettime(CLOCK_REALTIME, &now);
  const pid_t pid = getpid();

  // "<prefix><seconds>-<pid>.txt", built by hand in the prepared buffer.
  char* path = reportPath_.data();
  std::memcpy(path, pathPrefix_.data(), pathPrefixLength_);
  std::size_t length = pathPrefixLength_;
  auto appendNumber = [&](long long value) {
    char digits[24];
    std::size_t count = 0;
    unsigned long long magnitude = value < 0 ? 0 : static_cast<unsigned long long>(value);
    do {
      digits[count++] = static_cast<char>('0' + magnitude % 10);
      magnitude /= 10;
    } while (magnitude != 0);
    while (count > 0) path[length++] = digits[--count];
  };
  appendNumber(now.tv_sec);
  path[length++] = '-';
  appendNumber(pid);
  for (const char* suffix = ReportSuffix; *suffix; ++suffix) path[length++] = *suffix;
  path[length] = '\0';

  const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return;

  SignalSafeWriter out(fd);
  out.Text("Lightfoot crash report\nsignal: ");
  out.Text(SignalName(signal));
  out.Text(" (");
  out.Decimal(signal);
  out.Text(")\n");
  if (info && (signal == SIGSEGV || signal == SIGBUS || signal == SIGFPE || signal == SIGILL)) {
    out.Text("fault address: ");
    out.Hex(reinterpret_cast<std::uintptr_t>(info->si_addr));
    out.Text("\n");
  }
  out.Text("build: ");
  out.Text(buildVersion_.data(), TextLength(buildVersion_.data(), buildVersion_.size()));
  out.Text("\npid: ");
  out.Decimal(pid);
  out.Text("\ntime: ");
  out.Decimal(now.tv_sec);
  out.Text("\nexecutable: ");
  out.Text(executablePath_.data(), TextLength(executablePath_.data(), executablePath_.size()));
  out.Text("\nexecutable base: ");
  out.Hex(executableBase_);
  out.Text("\nbacktrace:\n");
  const int frameCount = CollectFrames(context);
  for (int i = 0; i < frameCount; ++i) {
    out.Text("#");
    out.Decimal(i);
    out.Text(" ");
    out.Hex(frames_[static_cast<std::size_t>(i)]);
    out.Text("\n");
  }
  out.Text("keys:\n");
  const int keys = std::min(keyCount_.load(std::memory_order_acquire), MaxKeys);
  for (int i = 0; i < keys; ++i) {
    const Slot& slot = slots_[static_cast<std::size_t>(i)];
    out.Text(slot.name, TextLength(slot.name, MaxNameBytes));
    out.Text(" = ");
    const std::size_t valueLength =
        std::min(slot.valueLength.load(std::memory_order_acquire), MaxValueBytes);
    out.Text(slot.value, TextLength(slot.value, valueLength));
    out.Text("\n");
  }
  out.Text("end\n");
  out.Flush();
  ::fsync(fd);
  ::close(fd);
}

CrashReporter::Slot* CrashReporter::FindSlot(std::string_view name) {
  return const_cast<Slot*>(static_cast<const CrashReporter*>(this)->FindSlot(name));
}

const CrashReporter::Slot* CrashReporter::FindSlot(std::string_view name) const {
  const int keys = keyCount_.load(std::memory_order_relaxed);
  for (int i = 0; i < keys; ++i) {
    const Slot& slot = slots_[static_cast<std::size_t>(i)];
    if (name == std::string_view(slot.name, TextLength(slot.name, MaxNameBytes))) return &slot;
  }
  return nullptr;
}

void CrashReporter::SetCustomKey(std::string_view name, std::string_view value) {
  if (name.empty()) return;
  char cutName[MaxNameBytes + 1];
  const std::size_t nameLength = CopyOneLine(name, MaxNameBytes, cutName);
  Slot* slot = FindSlot(std::string_view(cutName, nameLength));
  const bool isNew = slot == nullptr;
  if (isNew) {
    const int keys = keyCount_.load(std::memory_order_relaxed);
    if (keys >= MaxKeys) {
      if (!warnedFull_) {
        warnedFull_ = true;
        engine::Log::Warning("Crash key {0} dropped: all {1} key slots are in use", name, MaxKeys);
      }
      return;
    }
    slot = &slots_[static_cast<std::size_t>(keys)];
    std::memcpy(slot->name, cutName, nameLength + 1);
  }

  // A report written meanwhile sees an empty value rather than a torn one.
  slot->valueLength.store(0, std::memory_order_release);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  const std::size_t valueLength = CopyOneLine(value, MaxValueBytes, slot->value);
  slot->valueLength.store(valueLength, std::memory_order_release);

  if (isNew) keyCount_.fetch_add(1, std::memory_order_release);
}

std::optional<std::string> CrashReporter::CustomKey(std::string_view name) const {
  char cutName[MaxNameBytes + 1];
  const std::size_t nameLength = CopyOneLine(name, MaxNameBytes, cutName);
  const Slot* slot = FindSlot(std::string_view(cutName, nameLength));
  if (!slot) return std::nullopt;
  return std::string(slot->value, slot->valueLength.load(std::memory_order_relaxed));
}

std::optional<std::string> CrashReporter::PendingReport(const std::string& dataDir) {
  namespace fs = std::filesystem;
  std::error_code error;
  std::optional<std::string> newest;
  fs::file_time_type newestTime;
  for (const auto& entry : fs::directory_iterator(dataDir, error)) {
    const std::string name = entry.path().filename().string();
    const std::string_view suffix(ReportSuffix);
    if (name.rfind(ReportPrefix, 0) != 0 || name.size() < suffix.size() ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0 ||
        !entry.is_regular_file(error)) {
      continue;
    }
    const auto time = entry.last_write_time(error);
    if (error) continue;
    if (!newest || time > newestTime || (time == newestTime && entry.path().string() > *newest)) {
      newest = entry.path().string();
      newestTime = time;
    }
  }
  return newest;
}

bool CrashReporter::DismissReport(const std::string& reportPath) {
  std::error_code error;
  std::filesystem::rename(reportPath, reportPath + ".seen", error);
  if (error) {
    engine::Log::Warning("Cannot mark crash report {0} as seen: {1}", reportPath, error.message());
    return false;
  }
  return true;
}

}  // namespace lightfoot
