#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>

#include "platform/core/Describe.h"
#include "platform/core/PartField.h"

namespace vm {

/// The clock text of a time in seconds: "mm:ss.hh" (milliseconds rounded, hundredths truncated).
std::string clockText(double seconds);

/// The level clock: the seconds of scaled game time the level has run, and
/// that time in the parts the clock shows. The play area carries these fields
/// under the game's names; only the front made of it reaches them.
class LevelClock {
 public:
  /// Adds `seconds` and reads the clock again: whole milliseconds, halves away from zero.
  void advance(float seconds);
  /// The seconds of scaled game time the level has run.
  float elapsed() const { return TimerCounter; }

  /// Lists the clock's fields as fields of `T`, the front made of this part.
  template <class T>
  static void describeFields(Describe<T>& d) {
    d.field("Timer", asFieldOf<T>(&LevelClock::Timer))
        .field("TimerCounter", asFieldOf<T>(&LevelClock::TimerCounter))
        .field("Minutes", asFieldOf<T>(&LevelClock::Minutes))
        .field("Seconds", asFieldOf<T>(&LevelClock::Seconds))
        .field("MilliSeconds", asFieldOf<T>(&LevelClock::MilliSeconds))
        .field("Milli", asFieldOf<T>(&LevelClock::Milli));
  }

 protected:
  float TimerCounter = 0;
  /// The elapsed time rounded to whole milliseconds, as the clock shows it.
  double Timer = 0;
  int Minutes = 0;
  int Seconds = 0;
  int MilliSeconds = 0;
  /// Hundredths of a second, truncated.
  int Milli = 0;
};

/// The times that decide a level's stars; the play area carries them under the game's names.
class StarLimits {
 public:
  /// Sets the target and the two-star limit that follows from it.
  void setTarget(float target);
  /// Three stars up to and including this time (seconds).
  float targetTime() const { return TargetTime; }
  /// Two stars up to and including this time (whole seconds).
  int twoStarLimit() const { return StarP2; }
  /// Stars for finishing at `elapsed` seconds: 3, 2 or 1.
  int starsAt(float elapsed) const;
  /// The live star shown empty while the clock reads `elapsed`: 2 past the target up to the
  /// two-star limit, 1 past that limit, none before the target (star 0 is never emptied).
  std::optional<std::size_t> emptiedLiveStar(float elapsed) const;

  /// Lists the limits as fields of `T`, the front made of this part.
  template <class T>
  static void describeFields(Describe<T>& d) {
    d.field("TargetTime", asFieldOf<T>(&StarLimits::TargetTime)).field("StarP2", asFieldOf<T>(&StarLimits::StarP2));
  }

 protected:
  /// Three stars up to and including this time (seconds).
  float TargetTime = 0;
  /// Two stars up to and including this time: one and a half times the whole seconds of the target.
  int StarP2 = 0;
};

/// The range [first, second) the score factor of a win with `stars` stars is drawn from.
std::pair<int, int> scoreFactorRange(int stars);

}  // namespace vm
