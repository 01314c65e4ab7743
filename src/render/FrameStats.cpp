/*
 * Answers percentile questions about recorded frame times by sorting a copy, leaving the samples
 * in recorded order.
 */
#include "render/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vm {

double FrameStats::percentile(double share) const {
  if (samples_.empty()) return 0;
  std::vector<double> sorted = samples_;
  std::sort(sorted.begin(), sorted.end());
  // Ranks count from 1: with 10 samples, 0.95 gives ceil(9.5) = 10, index 9. A share of 0 gives
  // the smallest.
  const double rank = std::ceil(std::clamp(share, 0.0, 1.0) * static_cast<double>(sorted.size()));
  const std::size_t index = rank < 1 ? 0 : static_cast<std::size_t>(rank) - 1;
  return sorted[std::min(index, sorted.size() - 1)];
}

std::string FrameStats::report() const {
  char line[160];
  std::snprintf(line, sizeof line, "frames %zu: median %.2f ms, p95 %.2f ms, p99 %.2f ms, max %.2f ms", count(),
                percentile(0.5), percentile(0.95), percentile(0.99), percentile(1.0));
  return line;
}

}  // namespace vm
