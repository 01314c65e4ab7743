#include "state/PrefsKeys.h"

namespace vm::prefs_keys {
namespace {

/// The per-level keys share one shape: the three numbers, then the record's name.
std::string levelKey(int mode, int subMode, int level, const char* record) {
  return std::to_string(mode) + std::to_string(subMode) + std::to_string(level) + record;
}

}  // namespace

std::string starKey(int mode, int subMode, int level) { return levelKey(mode, subMode, level, "STAR"); }

std::string bestScoreKey(int mode, int subMode, int level) { return levelKey(mode, subMode, level, "BESTSCORE"); }

std::string bestTimeKey(int mode, int subMode, int level) { return levelKey(mode, subMode, level, "BESTTIME"); }

std::string unlockLevelKey(int mode, int subMode) {
  return std::to_string(mode) + "SubMode" + std::to_string(subMode) + "UnlockLevel";
}

std::string subModeUnlockedKey(int mode, int subMode) {
  return std::to_string(mode) + "SubMode" + std::to_string(subMode);
}

std::string freeUnlockKey(int mode, int subMode) {
  return "Unlock" + std::to_string(mode) + "_" + std::to_string(subMode);
}

}  // namespace vm::prefs_keys
