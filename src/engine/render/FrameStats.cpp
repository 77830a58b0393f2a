/*
 * Summarises recorded frame times; each percentile sorts its own copy, so the recorded order stays
 * intact.
 */
#include "engine/render/FrameStats.h"

#include <algorithm>

#include <fmt/format.h>

namespace engine {

double FrameStats::PercentileMs(double fraction) const {
  if (seconds_.empty()) return 0.0;
  std::vector<double> sorted = seconds_;
  std::sort(sorted.begin(), sorted.end());
  // Ten frames and 0.9 give index 9, the slowest; the cap keeps a fraction of 1 in range.
  const auto index = std::min(sorted.size() - 1,
                              static_cast<size_t>(fraction * static_cast<double>(sorted.size())));
  return sorted[index] * 1000.0;
}

std::string FrameStats::Report() const {
  return fmt::format("frames: {0}, median {1:.2f} ms, p90 {2:.2f} ms, p99 {3:.2f} ms",
                     seconds_.size(), PercentileMs(0.5), PercentileMs(0.9), PercentileMs(0.99));
}

}  // namespace engine
