#pragma once

#include <chrono>

#include "render/FrameStats.h"

namespace vm {

/// Times whole frames as the player sees them. A frame may be shown after the next one's work has begun (the
/// renderer draws it while the next runs on the CPU), so each frame is timed from the moment the one before it
/// went on the screen until it goes on the screen itself; after a pause with nothing on its way to the screen,
/// from the start of its own work. Frames that follow straight on thus add up to the wall time they took.
class FrameClock {
 public:
  using Clock = std::chrono::steady_clock;

  /// A frame's work starts at `at`.
  void begun(Clock::time_point at);
  /// The frame was drawn and waits to be shown.
  void drawn() { pending_ = true; }
  /// A drawn frame waits to be shown.
  bool pending() const { return pending_; }
  /// The drawn frame went on the screen at `at`.
  void shown(Clock::time_point at);
  const FrameStats& stats() const { return stats_; }

 private:
  FrameStats stats_;
  bool pending_ = false;
  Clock::time_point since_;
};

}  // namespace vm
