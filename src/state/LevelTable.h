#pragma once

#include <optional>

namespace vm {

/// What a level asks of the play scene: which car, the target time and the parking heading rule.
struct LevelParameters {
  /// Index of the car in the play scene: 0, 1 or 2.
  int car = 0;
  /// Target time in seconds, before the sub-mode doubles it.
  float targetTime = 0;
  /// Parking heading rule: 0 any; 180 or 270 within 20 degrees; -1 within 30 degrees of 0.
  int turnAround = 0;
};

/// The parameters of `level` (1..10) of `mode` (1..3); nullopt outside those ranges.
std::optional<LevelParameters> levelParameters(int mode, int level);

}  // namespace vm
