#pragma once

#include <optional>

namespace vm {

/// Modes 1..kModes, each with levels 1..kLevelsPerMode, played in sub-modes 1..kSubModes.
inline constexpr int kModes = 3;
inline constexpr int kLevelsPerMode = 10;
inline constexpr int kSubModes = 5;
/// One level object (obstacle set and checkpoint root) per mode and level.
inline constexpr int kLevelObjects = kModes * kLevelsPerMode;

/// True for mode 1..3 and level 1..10.
constexpr bool isLevel(int mode, int level) {
  return mode >= 1 && mode <= kModes && level >= 1 && level <= kLevelsPerMode;
}

/// The index of the level object of `level` of `mode`: mode 1's levels 1..10
/// are 0..9, then mode 2, then mode 3; nullopt when it is no level.
constexpr std::optional<int> levelObjectIndex(int mode, int level) {
  if (!isLevel(mode, level)) return std::nullopt;
  return (mode - 1) * kLevelsPerMode + (level - 1);
}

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
