#pragma once

#include <string>
#include <vector>

namespace engine {

// The times of drawn frames, for a report at exit: median, 90th and 99th percentile.
class FrameStats {
 public:
  void Add(double seconds) { seconds_.push_back(seconds); }
  size_t Count() const { return seconds_.size(); }
  // The `fraction` percentile of the frame times, in milliseconds; 0 with none.
  double PercentileMs(double fraction) const;
  // "frames: N, median X ms, p90 Y ms, p99 Z ms".
  std::string Report() const;

 private:
  std::vector<double> seconds_;
};

}  // namespace engine
