#include "play/SubModeRules.h"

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

long long missionNumber(int subMode, int level) { return (subMode - 1LL) * kLevelsPerMode + level; }

}  // namespace vm
