#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>

namespace vm {

/// The level clock read at one moment, in the parts the play area shows.
struct ClockReading {
  /// The elapsed time rounded to whole milliseconds.
  double timer = 0;
  int minutes = 0;
  int seconds = 0;
  int milliSeconds = 0;
  /// Hundredths of a second, truncated.
  int milli = 0;

  /// The reading of `elapsed` seconds: whole milliseconds, halves away from zero.
  static ClockReading of(float elapsed);
};

/// The clock text of a time in seconds: "mm:ss.hh" (milliseconds rounded, hundredths truncated).
std::string clockText(double seconds);

/// The times that decide a level's stars.
struct StarLimits {
  /// Three stars up to and including this time (seconds).
  float target = 0;
  /// Two stars up to and including this time: one and a half times the whole seconds of the target.
  int twoStars = 0;

  static StarLimits forTarget(float target);
  /// Stars for finishing at `elapsed` seconds: 3, 2 or 1.
  int starsAt(float elapsed) const;
  /// The live star shown empty while the clock reads `elapsed`: 2 past the target up to the
  /// two-star limit, 1 past that limit, none before the target (star 0 is never emptied).
  std::optional<std::size_t> emptiedLiveStar(float elapsed) const;
};

/// The range [first, second) the score factor of a win with `stars` stars is drawn from.
std::pair<int, int> scoreFactorRange(int stars);

}  // namespace vm
