/*
 * Copies saved progress onto the menu's labels, star pictures and locks. Each method reads through
 * the MenuProgress it is given and writes straight to the scene objects, keeping no record of what
 * was shown. The display therefore changes only when a method is called again, after a new
 * selection for example. Lists may be shorter than expected and entries may be empty; those places
 * are skipped.
 */
#include "menu/MenuProgressBoard.h"

#include <string>

#include "menu/MenuProgress.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Caption.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"

namespace vm {

namespace {

/// The words under a level tile's number: its best score, or that it has none yet.
constexpr const char* kBestKey = "menu.level_best";
constexpr const char* kNoBestKey = "menu.level_not_won";

// Ignores an index past the end, which lets callers loop to a fixed or stored count without
// checking the list's length.
void setActive(const std::vector<Ref<SceneObject>>& list, std::size_t index, bool active) {
  if (index < list.size())
    if (SceneObject* o = list[index].get()) o->setActive(active);
}

}  // namespace

void MenuProgressBoard::showModeStars(const MenuProgress& progress) {
  for (int m = 1; m <= MenuProgress::kModes; ++m) {
    // Modes count from 1 and the labels from 0, so mode 3 writes to ModesStar[2], for example
    // "12/60".
    const StarTotal stars = progress.modeStars(m);
    if (static_cast<std::size_t>(m - 1) < ModesStar.size())
      if (Text* label = ModesStar[static_cast<std::size_t>(m - 1)].get())
        label->text = std::to_string(stars.earned) + "/" + std::to_string(stars.possible);
  }
}

void MenuProgressBoard::showLevelScores(const MenuProgress& progress, int mode, int subMode) {
  for (std::size_t l = 1; l <= LevelScores.size(); ++l)
    if (Text* label = LevelScores[l - 1].get()) {
      const int best = progress.bestScore(mode, subMode, static_cast<int>(l));
      label->text = std::to_string(best);
      // A level never won has no best to tell: its words say so rather than "Best 0".
      if (Caption* words = label->object().getComponent<Caption>()) words->key = best > 0 ? kBestKey : kNoBestKey;
    }
}

void MenuProgressBoard::showLevelStars(const MenuProgress& progress, int mode, int subMode) {
  for (std::size_t l = 1; l <= LevelStars.size(); ++l) {
    const int stars = progress.levelStars(mode, subMode, static_cast<int>(l));
    RawImage* image = LevelStars[l - 1].get();
    // The count comes from the prefs and is used as an index, so it is checked at both ends: with
    // four pictures, 0 to 3 pass and 4 does not.
    if (image && stars >= 0 && static_cast<std::size_t>(stars) < StarTex.size())
      image->texture = StarTex[static_cast<std::size_t>(stars)];
  }
}

void MenuProgressBoard::showSubModeLocks(const MenuProgress& progress, int mode) {
  // A lock is the reverse of the unlocked flag and is set either way, so switching modes also
  // hides locks left from the previous one.
  for (int s = 1; s <= MenuProgress::kSubModes; ++s)
    setActive(SubModeLocks, static_cast<std::size_t>(s - 1), !progress.subModeUnlocked(mode, s));
}

void MenuProgressBoard::showLevelLocks(const MenuProgress& progress, int mode, int subMode) {
  // All locks return first because the last sub-mode shown may have had more levels open: going
  // from 7 open to 3, the locks of levels 4 to 7 must come back.
  for (std::size_t l = 0; l < LevelLocks.size(); ++l) setActive(LevelLocks, l, true);
  const int open = progress.openLevels(mode, subMode);
  // An open count of 0 leaves every lock up, and one larger than the list is harmless because
  // setActive skips the excess.
  for (int l = 0; l < open; ++l) setActive(LevelLocks, static_cast<std::size_t>(l), false);
}

}  // namespace vm
