#include "play/LevelClock.h"

#include <cmath>
#include <cstdio>

namespace vm {

ClockReading ClockReading::of(float elapsed) {
  const long long totalMs = std::llround(static_cast<double>(elapsed) * 1000.0);
  ClockReading r;
  r.timer = static_cast<double>(totalMs) / 1000.0;
  r.minutes = static_cast<int>((totalMs / 60000) % 60);
  r.seconds = static_cast<int>((totalMs / 1000) % 60);
  r.milliSeconds = static_cast<int>(totalMs % 1000);
  r.milli = r.milliSeconds / 10;
  return r;
}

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

StarLimits StarLimits::forTarget(float target) {
  const int whole = static_cast<int>(target);
  return {target, whole + whole / 2};
}

int StarLimits::starsAt(float elapsed) const {
  if (elapsed <= target) return 3;
  if (elapsed <= static_cast<float>(twoStars)) return 2;
  return 1;
}

std::optional<std::size_t> StarLimits::emptiedLiveStar(float elapsed) const {
  const auto limit = static_cast<float>(twoStars);
  if (elapsed > target && elapsed <= limit) return 2;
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
