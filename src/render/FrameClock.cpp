#include "render/FrameClock.h"

namespace vm {

void FrameClock::begun(Clock::time_point at) {
  // With the frame before still on its way, this one's time starts when that one is shown.
  if (!pending_) since_ = at;
}

void FrameClock::shown(Clock::time_point at) {
  if (!pending_) return;
  stats_.add(std::chrono::duration<double, std::milli>(at - since_).count());
  since_ = at;
  pending_ = false;
}

}  // namespace vm
