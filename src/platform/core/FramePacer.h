#pragma once

#include <chrono>
#include <optional>

namespace vm {

/// Keeps frames from running ahead of the wall clock: the first call marks the
/// start, and each later call sleeps until as much real time has passed as the
/// run's unscaled time says. A frame that is already late waits for nothing.
class FramePacer {
 public:
  /// Waits until `unscaledTime` seconds of real time have passed since the first call.
  void waitUntil(double unscaledTime);

 private:
  /// Wall-clock moment of the first frame.
  std::optional<std::chrono::steady_clock::time_point> start_;
};

}  // namespace vm
