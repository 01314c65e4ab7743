/*
 * Pins down the text of the prefs keys, because stored records are found again only under exactly
 * the same string. One test compares built keys with literal examples, the other collects the keys
 * of all playable levels and sub-modes and requires that no two are equal.
 */
#include "state/PrefsKeys.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace vm {
namespace {
namespace keys = prefs_keys;

TEST(PrefsKeys, BuildersJoinDecimalNumbersWithTheirLiteralParts) {
  struct Case {
    std::string built;
    std::string expected;
  };
  // The numbers are joined without padding: mode 2, sub-mode 1, level 10 gives "2", "1", "10" and
  // then "STAR", which is "2110STAR".
  const std::vector<Case> cases{
      {keys::starKey(2, 1, 10), "2110STAR"},
      {keys::starKey(1, 1, 10), "1110STAR"},
      {keys::starKey(1, 2, 1), "121STAR"},
      {keys::starKey(3, 5, 9), "359STAR"},
      {keys::bestScoreKey(1, 3, 7), "137BESTSCORE"},
      {keys::bestScoreKey(3, 1, 10), "3110BESTSCORE"},
      {keys::bestTimeKey(2, 4, 10), "2410BESTTIME"},
      {keys::bestTimeKey(1, 1, 1), "111BESTTIME"},
      {keys::unlockLevelKey(3, 2), "3SubMode2UnlockLevel"},
      {keys::unlockLevelKey(1, 1), "1SubMode1UnlockLevel"},
      {keys::subModeUnlockedKey(1, 5), "1SubMode5"},
      {keys::subModeUnlockedKey(2, 1), "2SubMode1"},
      {keys::freeUnlockKey(1, 2), "Unlock1_2"},
      {keys::freeUnlockKey(3, 5), "Unlock3_5"},
      // A missing choice reads as 0 and still builds a key of its own.
      {keys::starKey(0, 0, 0), "000STAR"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.built, c.expected);
  }
}

TEST(PrefsKeys, EveryPlayableLevelAndSubModeHasKeysOfItsOwn) {
  // The numbers are joined without separators, so this holds only because modes
  // and sub-modes are single digits; a clash would mix two levels' records.
  std::set<std::string> seen;
  // With a two-digit sub-mode the keys could meet: sub-mode 1 with level 11 and sub-mode 11 with
  // level 1 would both give "1111STAR" in mode 1.
  for (int m = 1; m <= 3; ++m) {
    for (int s = 1; s <= 5; ++s) {
      for (int l = 1; l <= 10; ++l) {
        for (const auto& build : {keys::starKey, keys::bestScoreKey, keys::bestTimeKey}) {
          // insert() reports false in its second member when the key is already in the set, which
          // is how a clash shows.
          EXPECT_TRUE(seen.insert(build(m, s, l)).second) << build(m, s, l);
        }
      }
      EXPECT_TRUE(seen.insert(keys::unlockLevelKey(m, s)).second);
      EXPECT_TRUE(seen.insert(keys::subModeUnlockedKey(m, s)).second);
      EXPECT_TRUE(seen.insert(keys::freeUnlockKey(m, s)).second);
    }
  }
  // The fixed names go into the same set, so they must differ from each other and from every built
  // key as well.
  for (const char* fixed :
       {keys::kMode, keys::kSubMode, keys::kLevel, keys::kMyCar, keys::kTargetTime, keys::kTurnAround, keys::kRewind,
        keys::kSoundImage, keys::kSoundImage1, keys::kFirstTimeSound, keys::kController, keys::kFirstTimeInstall,
        keys::kRateClick, keys::kLastPlayed}) {
    EXPECT_TRUE(seen.insert(fixed).second) << fixed;
  }
}

}  // namespace
}  // namespace vm
