#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace vm {

/// Time spent in one class's frame hooks, summed.
struct ClassFrameTime {
  std::string className;
  double seconds = 0;
  std::uint64_t calls = 0;
};

/// Sums the time each class spends in its frame hooks while it is on.
class FrameProfiler {
 public:
  void setOn(bool on) { on_ = on; }
  bool on() const { return on_; }
  /// Adds one call of `seconds` to the class `className`.
  void record(const std::string& className, double seconds);
  /// The summed times so far, costliest first.
  std::vector<ClassFrameTime> report() const;

 private:
  bool on_ = false;
  std::map<std::string, ClassFrameTime> times_;
};

}  // namespace vm
