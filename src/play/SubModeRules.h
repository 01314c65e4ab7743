#pragma once

namespace vm {

/// Rewinds a sub-mode without a limit allows: more than any level can use.
inline constexpr int kUnlimitedRewinds = 10000;

/// What a sub-mode changes in a level: one row of the sub-mode table.
struct SubModeRules {
  /// Rewinds the level allows (the play area's `OneTimeRewind` at start).
  int rewinds = 1;
  /// A rewind costs a rewarded video (the play area's `ShowAdd`).
  bool rewindCostsVideo = false;
  /// The stored target time is multiplied by this.
  float targetTimeFactor = 1;
  /// A collision with an obstacle or a traffic car is a crash.
  bool crashes = true;
};

/// The rules of `subMode` (1..5); any other number plays by the rules of 4 and 5.
SubModeRules subModeRules(int subMode);

/// The mission number shown in the level: ten per sub-mode, counted from sub-mode 1's first level.
int missionNumber(int subMode, int level);

}  // namespace vm
