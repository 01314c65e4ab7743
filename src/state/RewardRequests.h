#pragma once

namespace vm {

class PrefsStore;

/// What waits in the saved state for a rewarded video, and what the reward grants:
/// the free unlock of the stored level's next level ("Unlock{M}_{S}") and the rewind
/// ("Rewind"). The play scene asks, the rewarded-video hub settles; both go through
/// here, so the rule is written once. Every read and write goes to the store at once.
class RewardRequests {
 public:
  explicit RewardRequests(PrefsStore& prefs) : prefs_(prefs) {}

  /// Requests the stored level's next level as a free unlock of its mode and sub-mode.
  void requestFreeUnlock();
  /// A free unlock of the stored mode and sub-mode waits: its key holds a level.
  bool freeUnlockPending() const;
  /// The reward of a pending free unlock, in one transaction: the next level is stored
  /// and unlocked and the request marked done.
  void grantFreeUnlock();
  /// The pending free unlock is given up (no video to show): marked done.
  void dropFreeUnlock();

  void requestRewind();
  bool rewindPending() const;
  void clearRewind();

 private:
  PrefsStore& prefs_;
};

}  // namespace vm
