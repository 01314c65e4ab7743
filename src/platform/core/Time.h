#pragma once

#include <cstdint>

namespace vm {

/// The frame clock of one engine. Kept in double precision so that waits of
/// whole seconds end on the frame they should, also after hours of frames.
class Time {
 public:
  /// Scaled seconds of the current frame (unscaled time × time scale).
  double deltaTime() const { return deltaTime_; }
  double unscaledDeltaTime() const { return unscaledDeltaTime_; }
  /// Scaled seconds since the program started.
  double time() const { return time_; }
  double unscaledTime() const { return unscaledTime_; }
  double timeScale() const { return timeScale_; }
  /// Frames begun since the program started; the first frame is 1.
  std::uint64_t frameCount() const { return frameCount_; }

  /// 0 freezes the game (physics, scaled waits, the clock); 1 is normal speed.
  void setTimeScale(double scale) { timeScale_ = scale < 0 ? 0 : scale; }

  /// Begins a frame that lasted `unscaledSeconds`.
  void beginFrame(double unscaledSeconds) {
    unscaledDeltaTime_ = unscaledSeconds;
    deltaTime_ = unscaledSeconds * timeScale_;
    unscaledTime_ += unscaledSeconds;
    time_ += deltaTime_;
    ++frameCount_;
  }

 private:
  double deltaTime_ = 0;
  double unscaledDeltaTime_ = 0;
  double time_ = 0;
  double unscaledTime_ = 0;
  double timeScale_ = 1;
  std::uint64_t frameCount_ = 0;
};

}  // namespace vm
