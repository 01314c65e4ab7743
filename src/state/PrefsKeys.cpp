/*
 * Builds the names of the saved values and lists them with their kinds. The key builders are the
 * one place where each composite format is spelled, and everyKey() calls them for its list. A
 * newly added key must also be entered in everyKey(), or code that walks the list, such as
 * stateHash(), will miss it.
 */
#include "state/PrefsKeys.h"

#include "state/LevelTable.h"

namespace vm::prefs_keys {
namespace {

/// The per-level keys share one shape: the three numbers, then the record's name.
std::string levelKey(int mode, int subMode, int level, const char* record) {
  // Each number becomes text before joining, since adding the ints would sum them. Without
  // separators the keys stay distinct only while mode and sub-mode are single digits: 1, 1, 10 and
  // 1, 11, 0 would both start with "1110".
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
  // This is also the beginning of unlockLevelKey(): "2SubMode3" and "2SubMode3UnlockLevel" are two
  // separate entries.
  return std::to_string(mode) + "SubMode" + std::to_string(subMode);
}

std::string freeUnlockKey(int mode, int subMode) {
  return "Unlock" + std::to_string(mode) + "_" + std::to_string(subMode);
}

std::vector<CatalogueKey> everyKey() {
  std::vector<CatalogueKey> keys = {
      {kMode, KeyKind::Int},           {kSubMode, KeyKind::Int},       {kLevel, KeyKind::Int},
      {kMyCar, KeyKind::Int},          {kTargetTime, KeyKind::Float},  {kTurnAround, KeyKind::Int},
      {kRewind, KeyKind::Int},         {kSoundImage, KeyKind::Int},    {kSoundImage1, KeyKind::Int},
      {kFirstTimeSound, KeyKind::Int}, {kController, KeyKind::Int},    {kFirstTimeInstall, KeyKind::Int},
      {kRateClick, KeyKind::Int},      {kLastPlayed, KeyKind::String},
  };
  // Each of the 15 mode and sub-mode pairs adds 3 keys and 3 more per level, 33 in all, so 495
  // follow the 14 fixed ones. Keys built from an unset 0 are not listed.
  for (int mode = 1; mode <= kModes; ++mode) {
    for (int subMode = 1; subMode <= kSubModes; ++subMode) {
      keys.push_back({unlockLevelKey(mode, subMode), KeyKind::Int});
      keys.push_back({subModeUnlockedKey(mode, subMode), KeyKind::Int});
      keys.push_back({freeUnlockKey(mode, subMode), KeyKind::Int});
      for (int level = 1; level <= kLevelsPerMode; ++level) {
        keys.push_back({starKey(mode, subMode, level), KeyKind::Int});
        keys.push_back({bestScoreKey(mode, subMode, level), KeyKind::Int});
        keys.push_back({bestTimeKey(mode, subMode, level), KeyKind::Float});
      }
    }
  }
  return keys;
}

}  // namespace vm::prefs_keys
