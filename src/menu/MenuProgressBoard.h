#pragma once

#include <vector>

#include "platform/core/Ref.h"
#include "platform/ui/Texture.h"

namespace vm {

class MenuProgress;
class RawImage;
class SceneObject;
class Text;

/// The menu's labels, pictures and lock images that show the saved progress,
/// and how each is filled from it. The menu carries them under these names.
struct MenuProgressBoard {
  /// Star total of mode M at index M-1.
  std::vector<Ref<Text>> ModesStar;
  /// Best score of level L at index L-1.
  std::vector<Ref<Text>> LevelScores;
  /// Star picture of level L at index L-1.
  std::vector<Ref<RawImage>> LevelStars;
  /// Star picture per star count 0 to 3.
  std::vector<Texture> StarTex;
  /// Lock image of sub-mode S at index S-1.
  std::vector<Ref<SceneObject>> SubModeLocks;
  /// Lock image of level L at index L-1.
  std::vector<Ref<SceneObject>> LevelLocks;

  /// Writes "earned/possible" on each mode's star label.
  void showModeStars(const MenuProgress& progress);
  /// Writes each level's best score in the sub-mode on its label.
  void showLevelScores(const MenuProgress& progress, int mode, int subMode);
  /// Puts each level's star picture up; a stored count without a picture
  /// leaves the level's picture as it is.
  void showLevelStars(const MenuProgress& progress, int mode, int subMode);
  /// Shows the lock of each sub-mode of `mode` that is not unlocked.
  void showSubModeLocks(const MenuProgress& progress, int mode);
  /// Shows every level lock, then hides those of the open levels.
  void showLevelLocks(const MenuProgress& progress, int mode, int subMode);
};

}  // namespace vm
