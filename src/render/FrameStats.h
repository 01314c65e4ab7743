#pragma once

#include <string>
#include <vector>

namespace vm {

/// Frame times of a windowed run, for the frame report printed on exit.
class FrameStats {
 public:
  void add(double milliseconds) { samples_.push_back(milliseconds); }
  std::size_t count() const { return samples_.size(); }
  /// The `share` (0..1) percentile by the nearest-rank rule; 0 without samples.
  double percentile(double share) const;
  /// "frames 600: median 4.10 ms, p95 6.02 ms, p99 7.50 ms, max 9.10 ms".
  std::string report() const;

 private:
  std::vector<double> samples_;
};

}  // namespace vm
