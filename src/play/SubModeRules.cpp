#include "play/SubModeRules.h"

#include <algorithm>
#include <limits>

#include "state/LevelTable.h"

namespace vm {

SubModeRules subModeRules(int subMode) {
  switch (subMode) {
    case 1:
      return {.rewinds = 1, .rewindCostsVideo = true, .targetTimeFactor = 1, .crashes = true};
    case 2:
      return {.rewinds = 1, .rewindCostsVideo = false, .targetTimeFactor = 2, .crashes = true};
    case 3:
      return {.rewinds = 1, .rewindCostsVideo = false, .targetTimeFactor = 2, .crashes = false};
    default:
      return {.rewinds = kUnlimitedRewinds, .rewindCostsVideo = false, .targetTimeFactor = 2, .crashes = true};
  }
}

int missionNumber(int subMode, int level) {
  // Saved values may be anything: the number is worked out wide and held to what an int can show.
  const long long mission = (static_cast<long long>(subMode) - 1) * kLevelsPerMode + level;
  return static_cast<int>(
      std::clamp<long long>(mission, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace vm
