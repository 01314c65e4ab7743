/*
 * Holds a fixed start pose for each mode and level and returns a copy of the one asked for, with
 * isLevel() guarding the lookup.
 */
#include "state/StartPoses.h"

#include <array>

#include "state/LevelTable.h"

namespace vm {

namespace {

// An entry's place is its only label, so inserting or reordering moves poses to other levels. A
// dropped entry would still compile, leaving a zero pose at the end of its mode. Headings are not
// confined to 0..360: mode 2, level 4 uses -60, the same direction as 300.
constexpr std::array<std::array<StartPose, kLevelsPerMode>, kModes> kPoses = {{
    {{{{-11.98785f, -25.86f, 12.73592f}, 90},
      {{-8.15f, -26.294f, 12.93f}, 90},
      {{37.77f, -26.14f, 22.62f}, 0},
      {{23.56f, -21.98f, 19.4f}, 180},
      {{19.31f, -21.81f, 19.08f}, 180},
      {{-7.05f, -26.26f, 9.74f}, 90},
      {{25.79f, -21.81f, -31.761f}, 270},
      {{11.26f, -21.77f, -6.53f}, 90},
      {{-8.53f, -26.24f, 8.97f}, 90},
      {{-8.62f, -26.03f, 13.22f}, 90}}},
    {{{{27.64f, -17.23f, -16.51f}, 0},
      {{10.98f, -17.35f, 19.33f}, 180},
      {{10.35f, -21.84f, 9.72f}, 90},
      {{-5.96f, -25.84f, -18.31f}, -60},
      {{27.79f, -17.35f, 19.33f}, 0},
      {{19.08f, -21.6f, -23.23f}, 180},
      {{19.02f, -13.25f, -16.45f}, 0},
      {{-5.1f, -25.96f, 42.8f}, 270},
      {{26.4f, -13.11f, 45.9f}, 0},
      {{19.29f, -13.07f, 4.75f}, 0}}},
    {{{{33.74f, -17.58f, -31.58f}, 270},
      {{-11.69f, -25.9f, -4.7f}, 270},
      {{23.37f, -21.68f, 4.77f}, 0},
      {{32.1f, -21.92f, -11.37f}, 270},
      {{-5.62f, -25.9f, -19.32f}, 270},
      {{10.94f, -13.03f, -22.98f}, 180},
      {{10.85f, -13.31f, 40.19f}, 180},
      {{15.22f, -21.69f, 47.3f}, 0},
      {{26.4f, -13.11f, 45.9f}, 0},
      {{-5.1f, -25.96f, 42.8f}, 270}}},
}};

}  // namespace

std::optional<StartPose> startPose(int mode, int level) {
  if (!isLevel(mode, level)) return std::nullopt;
  // Shifts both numbers to base 0: mode 3, level 2 reads kPoses[2][1], with heading 270.
  return kPoses[static_cast<std::size_t>(mode - 1)][static_cast<std::size_t>(level - 1)];
}

}  // namespace vm
