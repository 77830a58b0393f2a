#pragma once

#include <source_location>

namespace ecs {

// Stops the program with the message and the caller's place on standard error. Used for misuse
// of the framework (reading a component an entity does not have, running a group before Init),
// which would otherwise read freed or foreign memory; it stays active in optimised builds.
[[noreturn]] void FailCheck(const char* message, std::source_location where);

inline void Check(bool condition, const char* message,
                  std::source_location where = std::source_location::current()) {
  if (!condition) [[unlikely]] {
    FailCheck(message, where);
  }
}

}  // namespace ecs
