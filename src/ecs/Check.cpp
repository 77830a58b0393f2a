/*
 * Reports a failed check on standard error, flushing before abort, which need not flush streams.
 */
#include "ecs/Check.h"

#include <cstdio>
#include <cstdlib>

namespace ecs {

void FailCheck(const char* message, std::source_location where) {
  std::fprintf(stderr, "ecs: %s (%s:%u)\n", message, where.file_name(),
               static_cast<unsigned>(where.line()));
  std::fflush(stderr);
  std::abort();
}

}  // namespace ecs
