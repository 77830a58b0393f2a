/*
 * Replaces, reads, copies and rotates files through POSIX calls and std::filesystem, reporting
 * failures as return values with an optional text instead of exceptions for file errors.
 * WriteFileAtomically builds a temporary file beside the target and renames it into place;
 * RemoveOrphanTemporaryFiles recognises leftovers by the same TemporaryPrefix, so the two must
 * agree on the naming. ReadFile checks the opened descriptor before and during reading. Three
 * process-wide function pointers let tests inject failures and let a platform hear of completed
 * writes.
 */
#include "engine/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

// Reads errno, so it has to run before any other call that may change it.
std::string ErrnoText(const char* what, const std::string& path) {
  return std::string(what) + " " + path + ": " + std::strerror(errno);
}

bool (*gFault)(const char* step) = nullptr;
bool (*gReadFault)(const std::string& path) = nullptr;
void (*gWritten)(const std::string& path) = nullptr;

// A step the fault-injection hook may fail; sets errno like a failing disk.
bool Injected(const char* step) {
  if (!gFault || !gFault(step)) return false;
  errno = EIO;
  return true;
}

// "." + file name + "." + six characters: the names mkstemp makes for WriteFileAtomically.
std::string TemporaryPrefix(const std::filesystem::path& target) {
  return "." + target.filename().string() + ".";
}

std::string UtcStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof(text), "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

}  // namespace

bool WriteFileAtomically(const std::string& path, std::string_view contents, std::string* error) {
  namespace fs = std::filesystem;
  fs::path target(path);
  fs::path folder = target.parent_path();
  // A bare file name has an empty parent. The temporary file must lie in the target's own folder,
  // because rename cannot move a file across file systems.
  if (folder.empty()) folder = ".";
  std::string tempTemplate = (folder / (TemporaryPrefix(target) + "XXXXXX")).string();

  int fd = ::mkstemp(tempTemplate.data());
  if (fd < 0) {
    if (error) *error = ErrnoText("cannot create temporary file for", path);
    return false;
  }
  const std::string tempPath = tempTemplate;
  auto fail = [&](const char* what) {
    // The message is built before close and unlink, which may overwrite errno.
    if (error) *error = ErrnoText(what, path);
    ::close(fd);
    ::unlink(tempPath.c_str());
    return false;
  };

  const char* data = contents.data();
  size_t left = contents.size();
  // write may take fewer bytes than asked: if 4 of 10 go out, data moves on by 4 and the loop
  // continues with the other 6. A call interrupted by a signal is simply repeated.
  while (left > 0) {
    ssize_t written = Injected("write") ? -1 : ::write(fd, data, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      return fail("cannot write");
    }
    data += written;
    left -= static_cast<size_t>(written);
  }
  // mkstemp creates the file readable and writable by its owner only; this lets others read the
  // result.
  if (::fchmod(fd, 0644) != 0) return fail("cannot set mode of");
  // The data must reach the disk before the rename, or a power loss could leave the new name on
  // incomplete contents.
  if (Injected("fsync") || ::fsync(fd) != 0) return fail("cannot sync");
  // Handled here and not through fail, which would close the descriptor a second time.
  if (::close(fd) != 0) {
    fd = -1;
    if (error) *error = ErrnoText("cannot close", path);
    ::unlink(tempPath.c_str());
    return false;
  }
  // Up to this point the old file has not been touched; rename swaps in the new one in a single
  // step, so readers see one or the other.
  if (Injected("rename") || ::rename(tempPath.c_str(), path.c_str()) != 0) {
    if (error) *error = ErrnoText("cannot replace", path);
    ::unlink(tempPath.c_str());
    return false;
  }
  int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (dirFd >= 0) {
    // The new contents are in place; a failed folder sync only weakens durability, so it is not
    // reported as a failed write (unless a test asks for the failure).
    const bool failed = Injected("dirsync");
    if (!failed) ::fsync(dirFd);
    ::close(dirFd);
    if (failed) {
      if (error) *error = ErrnoText("cannot sync the folder of", path);
      return false;
    }
  }
  if (gWritten) gWritten(path);
  return true;
}

namespace {

const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

std::string SizeText(std::uintmax_t bytes) {
  // A larger unit is used only when it divides evenly, so the text stays exact: 4194304 gives "4
  // MiB", 3072 gives "3 KiB" and 1536 gives "1536 bytes".
  if (bytes >= 1024 * 1024 && bytes % (1024 * 1024) == 0) {
    return std::to_string(bytes / (1024 * 1024)) + " MiB";
  }
  if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes / 1024) + " KiB";
  return std::to_string(bytes) + " bytes";
}

}  // namespace

ReadStatus ReadFile(const std::string& path, std::string* contents, std::string* error,
                    std::uintmax_t maxBytes) {
  auto fail = [&](ReadStatus status, const std::string& why) {
    if (error) *error = why;
    return status;
  };
  // Non-blocking, so that opening a named pipe with no writer returns at once; the checks on the
  // opened descriptor then refuse it.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd >= 0 && gReadFault && gReadFault(path)) {
    ::close(fd);
    // Makes the descriptor look like a failed open for the branch below. errno is set after close,
    // which could change it.
    fd = -1;
    errno = EACCES;
  }
  if (fd < 0) {
    if (errno == ENOENT) return fail(ReadStatus::Missing, "does not exist");
    // Opening a socket, or a device node with nothing behind it, fails with these codes before
    // fstat could tell its kind.
    if (errno == ENXIO || errno == ENODEV) return fail(ReadStatus::Refused, "is not a file");
    return fail(ReadStatus::Unreadable, std::string("cannot be opened: ") + std::strerror(errno));
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    const std::string why = std::string("cannot be read: ") + std::strerror(errno);
    ::close(fd);
    return fail(ReadStatus::Unreadable, why);
  }
  if (!S_ISREG(info.st_mode)) {
    ::close(fd);
    return fail(ReadStatus::Refused, std::string("is ") + KindOf(info.st_mode) + ", not a file");
  }
  const auto size = static_cast<std::uintmax_t>(info.st_size);
  if (size > maxBytes) {
    ::close(fd);
    return fail(ReadStatus::Refused,
                "is larger than " + SizeText(maxBytes) + " (" + std::to_string(size) + " bytes)");
  }
  // Collected locally and handed over only at the end, so a failure halfway leaves the caller's
  // contents as they were.
  std::string text;
  text.reserve(static_cast<std::size_t>(size));
  char buffer[65536];
  // The size from fstat serves for the early refusal and the reservation, not as the amount to
  // read. The loop runs until read returns 0, so a file that reports size 0, as many under /proc
  // do, is still read whole.
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof(buffer));
    if (got < 0) {
      if (errno == EINTR) continue;
      const std::string why = std::string("cannot be read: ") + std::strerror(errno);
      ::close(fd);
      return fail(ReadStatus::Unreadable, why);
    }
    if (got == 0) break;
    // A file that grows while it is read is held to the same bound.
    if (text.size() + static_cast<std::size_t>(got) > maxBytes) {
      ::close(fd);
      return fail(ReadStatus::Refused, "is larger than " + SizeText(maxBytes));
    }
    text.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(fd);
  *contents = std::move(text);
  return ReadStatus::Ok;
}

bool ReadWholeFile(const std::string& path, std::string* contents, std::string* error,
                   std::uintmax_t maxBytes) {
  return ReadFile(path, contents, error, maxBytes) == ReadStatus::Ok;
}

std::string KeepCopy(const std::string& path, const std::string& tag, std::string* error) {
  namespace fs = std::filesystem;
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    if (error) *error = std::strerror(errno);
    return {};
  }
  if (!S_ISREG(info.st_mode)) {
    if (error) *error = std::string("it is ") + KindOf(info.st_mode) + ", not a file";
    return {};
  }
  if (gReadFault && gReadFault(path)) {
    if (error) *error = std::strerror(EACCES);
    return {};
  }
  if (static_cast<std::uintmax_t>(info.st_size) > MaxKeptCopyBytes) {
    if (error) *error = "it is larger than " + SizeText(MaxKeptCopyBytes);
    return {};
  }
  const std::string base = path + "." + tag + "-" + UtcStamp();
  // The stamp counts whole seconds, so copies made within the same second collide. The first
  // attempt uses the bare name, and later ones append "-2" up to "-999".
  for (int attempt = 1; attempt < 1000; ++attempt) {
    const std::string copy = attempt == 1 ? base : base + "-" + std::to_string(attempt);
    std::error_code failure;
    // skip_existing never replaces: a taken name answers false and the next one is tried.
    if (fs::copy_file(path, copy, fs::copy_options::skip_existing, failure)) return copy;
    // A false answer with an error set is a real failure, such as a full disk, and another name
    // would not help; without an error the name was merely taken.
    if (failure) {
      if (error) *error = failure.message();
      return {};
    }
  }
  if (error) *error = "every copy name is taken";
  return {};
}

int RemoveOrphanTemporaryFiles(const std::string& path) {
  namespace fs = std::filesystem;
  const fs::path target(path);
  fs::path folder = target.parent_path();
  if (folder.empty()) folder = ".";
  const std::string prefix = TemporaryPrefix(target);
  int removed = 0;
  std::error_code error;
  // With the error_code overload, a folder that cannot be opened yields an empty range, and the
  // result is 0.
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    // The exact length keeps other files with the same beginning. For "save.json" the prefix
    // ".save.json." has 11 characters, so only names of 17 match and ".save.json.old" stays.
    if (name.size() != prefix.size() + 6 || name.rfind(prefix, 0) != 0) continue;
    std::error_code ignored;
    if (entry.is_regular_file(ignored) && fs::remove(entry.path(), ignored)) ++removed;
  }
  return removed;
}

void RotateFiles(const std::string& path, int keep) {
  std::error_code ignored;
  // With no old files to keep, rotating means deleting the current file.
  if (keep <= 0) {
    std::filesystem::remove(path, ignored);
    return;
  }
  std::filesystem::remove(path + "." + std::to_string(keep), ignored);
  // Runs from the highest number down so that each target name is already free. With keep 3, ".3"
  // is removed, ".2" becomes ".3", ".1" becomes ".2", and the file itself then becomes ".1".
  // Ignored errors let gaps in the numbering pass.
  for (int i = keep - 1; i >= 1; --i) {
    std::filesystem::rename(path + "." + std::to_string(i), path + "." + std::to_string(i + 1),
                            ignored);
  }
  std::filesystem::rename(path, path + ".1", ignored);
}

void SetAtomicWriteFaultForTesting(bool (*fail)(const char* step)) { gFault = fail; }

void SetReadFaultForTesting(bool (*unreadable)(const std::string& path)) {
  gReadFault = unreadable;
}

void SetAtomicWriteListener(void (*written)(const std::string& path)) { gWritten = written; }

}  // namespace engine
