/*
 * Follows a free unlock through its states in the prefs: requested, then dropped or granted. The
 * request itself is a number under the sub-mode's key, so the tests check both the stored values
 * and what RewardRequests answers from them. The rewind request is checked as a simple on and off
 * state.
 */
#include "state/RewardRequests.h"

#include <gtest/gtest.h>

#include "platform/prefs/SqlitePrefsStore.h"
#include "state/LevelTable.h"
#include "state/PrefsKeys.h"

namespace vm {
namespace {

namespace keys = prefs_keys;

// Gives each caller a separate in-memory store, so no test sees another's values.
std::unique_ptr<PrefsStore> storeAt(int mode, int subMode, int level) {
  auto prefs = SqlitePrefsStore::openInMemory();
  prefs->setInt(keys::kMode, mode);
  prefs->setInt(keys::kSubMode, subMode);
  prefs->setInt(keys::kLevel, level);
  return prefs;
}

// A free unlock waits while its key holds a level of the sub-mode: the request of the
// last level's next one (past the sub-mode) and a settled request wait for nothing.
TEST(RewardRequests, AFreeUnlockWaitsOnlyWhileItsKeyHoldsALevel) {
  struct Case {
    int storedLevel;
    bool pendingAfterRequest;
  };
  // A request stores the level after the current one: from level 1 it stores 2, from the last but
  // one it stores the last, and from the last it stores a number past the sub-mode, which does not
  // count as waiting.
  for (const Case c : {Case{1, true}, Case{kLevelsPerMode - 1, true}, Case{kLevelsPerMode, false}}) {
    auto prefs = storeAt(2, 3, c.storedLevel);
    RewardRequests requests(*prefs);
    EXPECT_FALSE(requests.freeUnlockPending()) << "nothing requested yet";
    requests.requestFreeUnlock();
    EXPECT_EQ(prefs->getInt(keys::freeUnlockKey(2, 3)), c.storedLevel + 1);
    EXPECT_EQ(requests.freeUnlockPending(), c.pendingAfterRequest) << "from level " << c.storedLevel;
    requests.dropFreeUnlock();
    EXPECT_FALSE(requests.freeUnlockPending());
    // Dropping a request leaves the done marker under the key; the entry is not removed.
    EXPECT_EQ(prefs->getInt(keys::freeUnlockKey(2, 3)), keys::kDoneMarker);
  }
}

TEST(RewardRequests, TheGrantStoresAndUnlocksTheNextLevelOfTheStoredSubModeOnly) {
  auto prefs = storeAt(1, 2, 4);
  prefs->setInt(keys::unlockLevelKey(1, 2), 4);
  RewardRequests requests(*prefs);
  requests.requestFreeUnlock();
  requests.grantFreeUnlock();
  EXPECT_EQ(prefs->getInt(keys::kLevel), 5);
  EXPECT_EQ(prefs->getInt(keys::unlockLevelKey(1, 2)), 5);
  // The neighbouring sub-mode has no entry, so 0 shows that the grant did not write there.
  EXPECT_EQ(prefs->getInt(keys::unlockLevelKey(1, 3)), 0);
  EXPECT_FALSE(requests.freeUnlockPending());

  EXPECT_FALSE(requests.rewindPending());
  requests.requestRewind();
  EXPECT_TRUE(requests.rewindPending());
  requests.clearRewind();
  EXPECT_FALSE(requests.rewindPending());
}

}  // namespace
}  // namespace vm
