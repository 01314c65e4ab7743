#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "state/LevelTable.h"

/// The catalogue of every key the game keeps in its `PrefsStore`. Game code names
/// keys only through these constants and builders, never by spelling them out.
///
/// Composite keys join the decimal text of the numbers (no sign, no leading zeros)
/// with their literal parts and no separators: mode 2, sub-mode 1, level 10 gives
/// "2110STAR". The numbers are meant to be non-negative; an unset choice reads as 0
/// and builds a key like any other. The formats are part of the saved data and
/// must never change.
namespace vm::prefs_keys {

/// Chosen mode, 1 to 3 (int).
inline constexpr char kMode[] = "Mode";
/// Chosen sub-mode, 1 to 5 (int).
inline constexpr char kSubMode[] = "SubMode";
/// Chosen level, 1 to 10 (int).
inline constexpr char kLevel[] = "Level";

/// Which of the play scene's cars the player drives, 0 to 2 (int).
inline constexpr char kMyCar[] = "My_Car";
/// The level's target time in seconds before the sub-mode rule (float).
inline constexpr char kTargetTime[] = "TargetTime";
/// Heading the car must park at: 0 any, -1 near 0 degrees, else that heading (int).
inline constexpr char kTurnAround[] = "TurnAround";

/// 1 while a rewind waits for a rewarded video, else 0 (int).
inline constexpr char kRewind[] = "Rewind";

/// Background music: 1 on, 0 off (int).
inline constexpr char kSoundImage[] = "SoundImage";
/// Sound effects: 1 on, 0 off (int).
inline constexpr char kSoundImage1[] = "SoundImage1";
/// `kDoneMarker` once the first-start sound defaults were applied (int).
inline constexpr char kFirstTimeSound[] = "FirstTimeSound";
/// Steering control: 0 arrows, 1 steering wheel, 2 tilt (int).
inline constexpr char kController[] = "Controller";
/// `kDoneMarker` once the first-start unlocks were written (int).
inline constexpr char kFirstTimeInstall[] = "FirstTimeInstall";
/// 1 once the player pressed the rate button (int).
inline constexpr char kRateClick[] = "RateClick";
/// Short-date text of the day of the last launch (string).
inline constexpr char kLastPlayed[] = "LastPlayed";

/// Marks a one-time key as done and a free-unlock key as having nothing pending.
/// It is never a valid level number.
inline constexpr int32_t kDoneMarker = 123456;
static_assert(kDoneMarker > kLevelsPerMode, "the done marker must never read as a level");

/// Best star count of a level, 1 to 3 (int): "{M}{S}{L}STAR".
std::string starKey(int mode, int subMode, int level);
/// Best score of a level (int): "{M}{S}{L}BESTSCORE".
std::string bestScoreKey(int mode, int subMode, int level);
/// Best (lowest) finishing time of a level in seconds (float): "{M}{S}{L}BESTTIME".
std::string bestTimeKey(int mode, int subMode, int level);
/// Highest unlocked level of a sub-mode, 0 = none (int): "{M}SubMode{S}UnlockLevel".
std::string unlockLevelKey(int mode, int subMode);
/// 1 when sub-mode `subMode` of the mode is unlocked (int): "{M}SubMode{N}".
std::string subModeUnlockedKey(int mode, int subMode);
/// Level waiting for a rewarded free unlock, or `kDoneMarker` (int): "Unlock{M}_{S}".
std::string freeUnlockKey(int mode, int subMode);

/// The kind of value a key holds.
enum class KeyKind { Int, Float, String };

/// One key of the catalogue and the kind of its value.
struct CatalogueKey {
  std::string key;
  KeyKind kind = KeyKind::Int;
};

/// Every key the game keeps: the fixed keys, then the composite keys of every
/// mode, sub-mode and level, in a fixed order.
std::vector<CatalogueKey> everyKey();

}  // namespace vm::prefs_keys
