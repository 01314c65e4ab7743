#pragma once

namespace vm {

class PrefsStore;

/// The level being played as the saved state holds it.
struct LevelChoice {
  int mode = 0;
  int subMode = 0;
  int level = 0;
};

/// The player's progress over the saved state: records, unlocks and the
/// requests that wait for a rewarded video. Every read and write goes to the
/// store at once; nothing is cached.
class Progression {
 public:
  explicit Progression(PrefsStore& prefs) : prefs_(prefs) {}

  /// "Mode", "SubMode" and "Level" as stored now.
  LevelChoice stored() const;
  /// The stored level is the last of its sub-mode.
  bool atLastLevel() const;

  /// Keeps the stars, the score and the time of a win where they beat the level's records.
  /// Returns the best time after it.
  float recordWin(const LevelChoice& played, int stars, int score, float time);
  /// The level's best time, 0 when it was never won.
  float bestTime(const LevelChoice& played) const;
  /// After a win: the next level is stored and unlocked; a win of the last level unlocks
  /// the next sub-mode up to `kLastUnlockedSubMode`.
  void advanceAfterWin();

  /// A retry reloads the stored level, which a win has moved on: below the last level it steps back one.
  void stepBackForRetry();
  /// The stored level is not the last of its sub-mode (nor beyond it).
  bool hasNextLevel() const;
  /// The stored level's next level is unlocked.
  bool nextLevelUnlocked() const;
  /// Stores the next level.
  void storeNextLevel();

  /// The player was never asked to rate yet and the stored level is even.
  bool askToRate() const;
  void markRated();

  /// Requests the next level as a rewarded free unlock.
  void requestFreeUnlock();
  /// A rewind waits for a rewarded video ("Rewind" = 1); cleared when a level starts.
  void requestRewindVideo();
  void clearRewindRequest();

 private:
  PrefsStore& prefs_;
};

/// The highest sub-mode that a win of a last level unlocks.
inline constexpr int kLastUnlockedSubMode = 4;

}  // namespace vm
