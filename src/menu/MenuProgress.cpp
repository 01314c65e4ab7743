/*
 * Answers each question about progress by building a key from mode, sub-mode and level and reading
 * the prefs at that moment, so a changed value shows at the next call.
 */
#include "menu/MenuProgress.h"

#include "platform/prefs/PrefsStore.h"
#include "state/PrefsKeys.h"

namespace vm {

namespace keys = prefs_keys;

StarTotal MenuProgress::modeStars(int mode) const {
  StarTotal total;
  for (int s = 1; s <= kCountedSubModes; ++s) {
    // A sub-mode with no open level adds to neither number. With two counted sub-modes open, the
    // possible total is 2 * 10 * 3 = 60.
    if (openLevels(mode, s) < 1) continue;
    for (int l = 1; l <= kLevelsPerSubMode; ++l) total.earned += levelStars(mode, s, l);
    total.possible += kLevelsPerSubMode * kStarsPerLevel;
  }
  return total;
}

int MenuProgress::levelStars(int mode, int subMode, int level) const {
  return prefs_->getInt(keys::starKey(mode, subMode, level));
}

int MenuProgress::bestScore(int mode, int subMode, int level) const {
  return prefs_->getInt(keys::bestScoreKey(mode, subMode, level));
}

// Only a stored 1 counts as unlocked; any other number reads as locked.
bool MenuProgress::subModeUnlocked(int mode, int subMode) const {
  return prefs_->getInt(keys::subModeUnlockedKey(mode, subMode)) == 1;
}

int MenuProgress::openLevels(int mode, int subMode) const {
  return prefs_->getInt(keys::unlockLevelKey(mode, subMode));
}

}  // namespace vm
