#pragma once

#include <string>
#include <string_view>

namespace engine {

// Replaces the file at `path` with `contents` so that a crash, a full disk or a power loss at any
// moment leaves either the old file or the new one, never a torn mix: the bytes go to a temporary
// file in the same folder, are flushed with fsync, renamed over the old file, and the folder is
// synced so the rename itself is durable. Returns false and fills `error` on any failure, in which
// case the old file is untouched and the temporary file is removed.
bool WriteFileAtomically(const std::string& path, std::string_view contents, std::string* error);

// Reads a whole file. Returns false when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::string* contents);

// Copies the file at `path` to "<path>.<tag>-<UTC time>"
// ("gameData.json.corrupt-20250101T120000Z"), adding "-2", "-3", ... when that name is taken, so an
// earlier copy is never overwritten. Returns the copy's path, or an empty string (with the reason
// in `error`) when nothing could be copied.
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

}  // namespace engine
