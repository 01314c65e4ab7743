#pragma once

#include <set>
#include <string>

namespace vm {

/// The player's driving controls, each in -1..1.
struct DrivingAxes {
  float throttle = 0;
  float brake = 0;
  float steer = 0;
  float handbrake = 0;
  bool operator==(const DrivingAxes&) const = default;
};

/// What the player did, as the frame sees it.
struct InputSnapshot {
  DrivingAxes driving;
  /// The device's back key went down since the last frame.
  bool backPressed = false;
  float pointerX = 0;
  float pointerY = 0;
  bool pointerDown = false;
  std::set<std::string> keysDown;
};

/// Collects input between frames and hands each frame one snapshot (frame step 1).
/// The window, a test or the automation protocol feed it the same way.
class Input {
 public:
  const InputSnapshot& snapshot() const { return current_; }
  const DrivingAxes& driving() const { return current_.driving; }
  bool backPressed() const { return current_.backPressed; }

  /// Driving input from the next frame on, until changed.
  void setDriving(const DrivingAxes& axes) { next_.driving = axes; }
  void pressBack() { next_.backPressed = true; }
  void setPointer(float x, float y, bool down) {
    next_.pointerX = x;
    next_.pointerY = y;
    next_.pointerDown = down;
  }
  void setKey(const std::string& key, bool down) {
    if (down)
      next_.keysDown.insert(key);
    else
      next_.keysDown.erase(key);
  }

  /// Frame step 1: the collected input becomes this frame's snapshot.
  void beginFrame() {
    current_ = next_;
    next_.backPressed = false;
  }

 private:
  InputSnapshot current_;
  InputSnapshot next_;
};

}  // namespace vm
