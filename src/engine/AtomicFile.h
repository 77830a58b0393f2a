#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// Replaces the file at `path` with `contents` so that a crash, a full disk or a power loss at any
// moment leaves either the old file or the new one, never a torn mix: the bytes go to a temporary
// file in the same folder, are flushed with fsync, renamed over the old file, and the folder is
// synced so the rename itself is durable. Returns false and fills `error` on any failure, in which
// case the old file is untouched and the temporary file is removed.
bool WriteFileAtomically(const std::string& path, std::string_view contents, std::string* error);

// The largest file ReadWholeFile reads unless the caller gives its own bound.
inline constexpr std::uintmax_t DefaultMaxReadBytes = 64u * 1024 * 1024;

// What became of a read. Anything but Ok leaves the contents untouched.
enum class ReadStatus {
  Ok,
  Missing,     // no such file
  Refused,     // there, but not a regular file (a folder, a named pipe, a device) or too large
  Unreadable,  // a regular file that cannot be opened or read (permissions, a failing disk)
};

// Reads a whole file that may come from anywhere: it must be a regular file of at most `maxBytes`
// (checked on the opened file, so a named pipe swapped in never blocks the reader and a device
// never streams without end). On failure `error` (when given) says why in words for a log line
// or the player: "is a named pipe, not a file", "is larger than 4 MiB (52428800 bytes)",
// "cannot be opened: Permission denied".
ReadStatus ReadFile(const std::string& path, std::string* contents, std::string* error = nullptr,
                    std::uintmax_t maxBytes = DefaultMaxReadBytes);

// ReadFile reduced to whether it worked.
bool ReadWholeFile(const std::string& path, std::string* contents, std::string* error = nullptr,
                   std::uintmax_t maxBytes = DefaultMaxReadBytes);

// Copies the file at `path` to "<path>.<tag>-<UTC time>"
// ("gameData.json.corrupt-20250101T120000Z"), adding "-2", "-3", ... when that name is taken, so an
// earlier copy is never overwritten. Only a regular file of at most MaxKeptCopyBytes is copied.
// Returns the copy's path, or an empty string (with the reason in `error`) when nothing could be
// copied.
inline constexpr std::uintmax_t MaxKeptCopyBytes = 1024u * 1024 * 1024;
std::string KeepCopy(const std::string& path, const std::string& tag, std::string* error);

// Removes the temporary files that WriteFileAtomically leaves for `path` when the process is
// killed between creating and renaming one. Call before anything of this process writes `path`.
// Returns how many were removed.
int RemoveOrphanTemporaryFiles(const std::string& path);

// Moves "<path>" to "<path>.1", "<path>.1" to "<path>.2", ... keeping at most `keep` old files
// (the oldest goes). For logs that rotate at a size limit; a missing file is no error.
void RotateFiles(const std::string& path, int keep);

// Calls `written` (on the writing thread) after each write that WriteFileAtomically completed,
// so a platform whose files live in memory (the browser) can copy them to lasting storage. Null
// removes it. Set it before any writer thread starts.
void SetAtomicWriteListener(void (*written)(const std::string& path));

// Points WriteFileAtomically's steps at a test double: `fail` is asked before each step ("write",
// "fsync", "rename", "dirsync") and a true answer makes that step fail as the system would
// (EIO; the folder sync is then reported as a failed write too). Null puts the real steps back.
void SetAtomicWriteFaultForTesting(bool (*fail)(const char* step));

// Makes ReadFile and KeepCopy treat the paths `unreadable` answers true for as files that cannot
// be opened (EACCES), as a file of another owner or with mode 000 is for a user who is not root.
// Null puts the real reads back.
void SetReadFaultForTesting(bool (*unreadable)(const std::string& path));

}  // namespace engine
