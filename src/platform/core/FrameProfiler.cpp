/*
 * Sums hook time and calls in a map keyed by class name, and sorts a copy of it for reports.
 */
#include "platform/core/FrameProfiler.h"

#include <algorithm>

namespace vm {

void FrameProfiler::record(const std::string& className, double seconds) {
  ClassFrameTime& slot = times_[className];
  slot.seconds += seconds;
  ++slot.calls;
}

std::vector<ClassFrameTime> FrameProfiler::report() const {
  std::vector<ClassFrameTime> report;
  for (const auto& [name, time] : times_) {
    report.push_back(time);
    // The stored entry has no name, since record fills only the sums; the key supplies it.
    report.back().className = name;
  }
  std::sort(report.begin(), report.end(),
            [](const ClassFrameTime& a, const ClassFrameTime& b) { return a.seconds > b.seconds; });
  return report;
}

}  // namespace vm
