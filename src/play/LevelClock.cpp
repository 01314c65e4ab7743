/*
 * Turns play time into clock text, stars and a score factor range. The time is one running float
 * sum, and the clock's parts are worked out afresh from it at each step. Stars come from comparing
 * a time with the target and with the limit derived from it.
 */
#include "play/LevelClock.h"

#include <cmath>
#include <cstdio>

namespace vm {

// 65.437 seconds become 65437 ms and read "01:05.43". Minutes wrap at 60, so 3600 seconds read
// "00:00.00".
std::string clockText(double seconds) {
  // Whole milliseconds, halves away from zero; hundredths are truncated.
  const long long totalMs = std::llround(seconds * 1000.0);
  const long long minutes = (totalMs / 60000) % 60;
  const long long secs = (totalMs / 1000) % 60;
  const long long hundredths = (totalMs % 1000) / 10;
  char text[32];
  std::snprintf(text, sizeof text, "%02lld:%02lld.%02lld", minutes, secs, hundredths);
  return text;
}

void LevelClock::advance(float seconds) {
  TimerCounter += seconds;
  const long long totalMs = std::llround(static_cast<double>(TimerCounter) * 1000.0);
  Timer = static_cast<double>(totalMs) / 1000.0;
  Minutes = static_cast<int>((totalMs / 60000) % 60);
  Seconds = static_cast<int>((totalMs / 1000) % 60);
  MilliSeconds = static_cast<int>(totalMs % 1000);
  Milli = MilliSeconds / 10;
}

// The fraction is dropped before the halving in whole numbers: a target of 45.9 gives 45 + 22 =
// 67.
void StarLimits::setTarget(float target) {
  TargetTime = target;
  const int whole = static_cast<int>(target);
  StarP2 = whole + whole / 2;
}

int StarLimits::starsAt(float elapsed) const {
  if (elapsed <= TargetTime) return 3;
  if (elapsed <= static_cast<float>(StarP2)) return 2;
  return 1;
}

// With a target of 45.9 and a limit of 67, a time of 50 names star 2 and a time of 68 names star
// 1.
std::optional<std::size_t> StarLimits::emptiedLiveStar(float elapsed) const {
  const auto limit = static_cast<float>(StarP2);
  if (elapsed > TargetTime && elapsed <= limit) return 2;
  if (elapsed > limit) return 1;
  return std::nullopt;
}

std::pair<int, int> scoreFactorRange(int stars) {
  switch (stars) {
    case 3:
      return {45, 50};
    case 2:
      return {25, 35};
    default:
      return {15, 25};
  }
}

}  // namespace vm
