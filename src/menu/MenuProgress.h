#pragma once

namespace vm {

class PrefsStore;

/// Stars earned in one mode against the most it could hold.
struct StarTotal {
  int earned = 0;
  int possible = 0;
};

/// What the saved progress says the menu shows: star totals, best scores, star
/// counts and which sub-modes and levels are open. A reader over the prefs
/// store: it keeps no copy and writes nothing, so it is cheap to make when needed.
class MenuProgress {
 public:
  static constexpr int kModes = 3;
  /// The sub-modes whose stars count towards a mode's total (the last one does not).
  static constexpr int kCountedSubModes = 4;
  static constexpr int kSubModes = 5;
  static constexpr int kLevelsPerSubMode = 10;
  static constexpr int kStarsPerLevel = 3;

  explicit MenuProgress(PrefsStore& prefs) : prefs_(&prefs) {}

  /// The stars of `mode` over its counted sub-modes that have at least one open
  /// level; each such sub-mode adds all its levels' stars to what is possible.
  StarTotal modeStars(int mode) const;
  int levelStars(int mode, int subMode, int level) const;
  int bestScore(int mode, int subMode, int level) const;
  bool subModeUnlocked(int mode, int subMode) const;
  /// How many levels of the sub-mode are open, from level 1 up.
  int openLevels(int mode, int subMode) const;

 private:
  PrefsStore* prefs_;
};

}  // namespace vm
