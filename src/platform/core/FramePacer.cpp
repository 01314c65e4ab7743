/*
 * Sleeps until a deadline counted from the first call, not from the previous one, so oversleeping
 * does not add up across frames.
 */
#include "platform/core/FramePacer.h"

#include <thread>

namespace vm {

void FramePacer::waitUntil(double unscaledTime) {
  const auto now = std::chrono::steady_clock::now();
  if (!start_) start_ = now;
  const auto due = *start_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                 std::chrono::duration<double>(unscaledTime));
  if (due > now) std::this_thread::sleep_until(due);
}

}  // namespace vm
