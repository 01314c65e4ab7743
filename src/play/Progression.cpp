/*
 * Works out records, unlocks and the stored level directly on the saved values. A win moves the
 * stored level on, so the order of calls decides which level is meant: `recordWin` gets the played
 * level handed in, while the retry and next-level methods work from whatever is stored at that
 * moment.
 */
#include "play/Progression.h"

#include "platform/prefs/PrefsStore.h"
#include "state/LevelTable.h"
#include "state/PrefsKeys.h"
#include "state/RewardRequests.h"

namespace vm {

namespace keys = prefs_keys;

LevelChoice Progression::stored() const {
  return {prefs_.getInt(keys::kMode), prefs_.getInt(keys::kSubMode), prefs_.getInt(keys::kLevel)};
}

bool Progression::atLastLevel() const { return prefs_.getInt(keys::kLevel) == kLevelsPerMode; }

// The three records are compared separately, so a level's best score and best time may come from
// different wins.
float Progression::recordWin(const LevelChoice& played, int stars, int score, float time) {
  const std::string scoreKey = keys::bestScoreKey(played.mode, played.subMode, played.level);
  const std::string starKey = keys::starKey(played.mode, played.subMode, played.level);
  const std::string timeKey = keys::bestTimeKey(played.mode, played.subMode, played.level);
  if (prefs_.getInt(scoreKey) < score) prefs_.setInt(scoreKey, score);
  if (prefs_.getInt(starKey) < stars) prefs_.setInt(starKey, stars);
  const float best = prefs_.getFloat(timeKey);
  // A stored 0 means no time yet, so it must not count as unbeatable: a first win at 42.5 is kept,
  // a later 50 is not.
  if (best == 0.0f || time < best) prefs_.setFloat(timeKey, time);
  return prefs_.getFloat(timeKey);
}

float Progression::bestTime(const LevelChoice& played) const {
  return prefs_.getFloat(keys::bestTimeKey(played.mode, played.subMode, played.level));
}

void Progression::advanceAfterWin() {
  const LevelChoice now = stored();
  if (now.level < kLevelsPerMode) {
    prefs_.setInt(keys::kLevel, now.level + 1);
  } else {
    const int next = now.subMode + 1;
    // The test for 0 protects progress already made there: winning the last level again must not
    // set the next sub-mode back to level 1.
    if (next <= kLastUnlockedSubMode && prefs_.getInt(keys::unlockLevelKey(now.mode, next)) == 0) {
      prefs_.setInt(keys::unlockLevelKey(now.mode, next), 1);
      prefs_.setInt(keys::subModeUnlockedKey(now.mode, next), 1);
    }
  }
  const std::string unlockKey = keys::unlockLevelKey(now.mode, now.subMode);
  // Read again because the first branch may have raised it, while `now` holds the old level. A win
  // of level 3 stores 4, and an unlock value of 3 then rises to 4; a higher one stays.
  const int level = prefs_.getInt(keys::kLevel);
  if (prefs_.getInt(unlockKey) < level) prefs_.setInt(unlockKey, level);
}

// A win of level 4 has stored 5, and this brings back 4. Each call takes off one more, so it
// belongs once after a win.
void Progression::stepBackForRetry() {
  const int level = prefs_.getInt(keys::kLevel);
  if (level < kLevelsPerMode) prefs_.setInt(keys::kLevel, level - 1);
}

bool Progression::nextLevelUnlocked() const {
  const LevelChoice now = stored();
  return prefs_.getInt(keys::unlockLevelKey(now.mode, now.subMode)) >= now.level + 1;
}

bool Progression::hasNextLevel() const { return prefs_.getInt(keys::kLevel) + 1 <= kLevelsPerMode; }

void Progression::storeNextLevel() { prefs_.setInt(keys::kLevel, prefs_.getInt(keys::kLevel) + 1); }

bool Progression::askToRate() const {
  return prefs_.getInt(keys::kRateClick) == 0 && prefs_.getInt(keys::kLevel) % 2 == 0;
}

void Progression::markRated() { prefs_.setInt(keys::kRateClick, 1); }

void Progression::requestFreeUnlock() { RewardRequests(prefs_).requestFreeUnlock(); }

void Progression::requestRewindVideo() { RewardRequests(prefs_).requestRewind(); }

void Progression::clearRewindRequest() { RewardRequests(prefs_).clearRewind(); }

}  // namespace vm
