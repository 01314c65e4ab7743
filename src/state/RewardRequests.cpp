/*
 * Tracks two pending rewards entirely in the prefs. A free unlock is requested, then granted or
 * dropped, and both endings write the done marker. Its key is rebuilt from the stored mode and
 * sub-mode on each call, so those must stay the same from request to settlement.
 */
#include "state/RewardRequests.h"

#include "platform/prefs/PrefsStore.h"
#include "state/LevelTable.h"
#include "state/PrefsKeys.h"

namespace vm {

namespace keys = prefs_keys;

namespace {

std::string storedFreeUnlockKey(PrefsStore& prefs) {
  return keys::freeUnlockKey(prefs.getInt(keys::kMode), prefs.getInt(keys::kSubMode));
}

}  // namespace

void RewardRequests::requestFreeUnlock() {
  prefs_.setInt(storedFreeUnlockKey(prefs_), prefs_.getInt(keys::kLevel) + 1);
}

bool RewardRequests::freeUnlockPending() const {
  const int level = prefs_.getInt(storedFreeUnlockKey(prefs_));
  // A request made on level 10 stores 11 and so does not count as pending; neither does the done
  // marker.
  return level >= 1 && level <= kLevelsPerMode;
}

void RewardRequests::grantFreeUnlock() {
  const PrefsTransaction freeUnlock(prefs_);
  // Taken before kLevel is overwritten below, and used for both writes.
  const int level = prefs_.getInt(keys::kLevel) + 1;
  prefs_.setInt(keys::kLevel, level);
  prefs_.setInt(keys::unlockLevelKey(prefs_.getInt(keys::kMode), prefs_.getInt(keys::kSubMode)), level);
  prefs_.setInt(storedFreeUnlockKey(prefs_), keys::kDoneMarker);
}

void RewardRequests::dropFreeUnlock() { prefs_.setInt(storedFreeUnlockKey(prefs_), keys::kDoneMarker); }

void RewardRequests::requestRewind() { prefs_.setInt(keys::kRewind, 1); }

bool RewardRequests::rewindPending() const { return prefs_.getInt(keys::kRewind) == 1; }

void RewardRequests::clearRewind() { prefs_.setInt(keys::kRewind, 0); }

}  // namespace vm
