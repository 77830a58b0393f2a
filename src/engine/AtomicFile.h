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

}  // namespace engine
