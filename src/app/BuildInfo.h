#pragma once

namespace lightfoot {

// The game's version (the CMake project version) and the git commit it was built from, both
// taken when the program is built ("unknown" when the sources are not a git working tree).
const char* BuildVersion();
const char* BuildCommit();

}  // namespace lightfoot
