#pragma once

#include <cstdint>

namespace bench {

// Heap allocations made by the whole process so far. A benchmark binary that links
// CountingAllocator.cpp routes every operator new through the counter; the benchmarks read it
// before and after the code they time.
std::uint64_t AllocationCount();

}  // namespace bench
