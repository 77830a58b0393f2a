#pragma once

#include <stdexcept>
#include <string>

namespace lightfoot {

// An import or content-check step that cannot go on (no rows, too few clue letters, a level with
// no place for a bonus key). What the step changed before it stopped stays changed; the authoring
// tool reports the message and writes nothing.
class ImportError : public std::runtime_error {
 public:
  explicit ImportError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace lightfoot
