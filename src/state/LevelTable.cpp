/*
 * Holds the fixed parameters of each mode and level in a compile-time table and hands out a copy
 * of one row; isLevel() guards the lookup.
 */
#include "state/LevelTable.h"

#include <array>

namespace vm {

namespace {

// One row per mode and level, in order. The sub-mode plays no part here.
constexpr std::array<std::array<LevelParameters, kLevelsPerMode>, kModes> kLevels = {{
    {{{1, 25, 0},
      {1, 33, 0},
      {0, 34, 0},
      {2, 50, 180},
      {0, 55, 0},
      {2, 50, 0},
      {0, 45, 180},
      {0, 65, 0},
      {2, 50, 180},
      {1, 55, 0}}},
    {{{1, 40, 0},
      {0, 90, 0},
      {2, 75, 0},
      {1, 65, -1},
      {0, 130, 0},
      {1, 75, 0},
      {2, 75, 0},
      {0, 50, 180},
      {1, 63, 270},
      {0, 55, -1}}},
    {{{2, 150, 180},
      {0, 100, 0},
      {1, 150, -1},
      {2, 65, -1},
      {0, 90, -1},
      {1, 160, 180},
      {2, 180, 270},
      {0, 90, 180},
      {1, 150, -1},
      {0, 110, 180}}},
}};

}  // namespace

std::optional<LevelParameters> levelParameters(int mode, int level) {
  if (!isLevel(mode, level)) return std::nullopt;
  // Modes and levels count from 1, the arrays from 0: mode 2, level 4 reads kLevels[1][3], which
  // is car 1, 65 seconds, heading rule -1.
  return kLevels[static_cast<std::size_t>(mode - 1)][static_cast<std::size_t>(level - 1)];
}

}  // namespace vm
