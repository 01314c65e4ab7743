#pragma once

#include <vector>

#include "platform/core/Ref.h"

namespace vm {

class Animation;
class Panel;
class RawImage;

/// The menu's panels and the pictures its own operations show and tint, in the
/// game's order: scene references that the menu scene's builder fills and hands
/// over (`ChooseMode::bind`). The menu carries them under these names.
struct MenuPanels {
  /// The marketing poster's animation, with the clips "Open" and "Close".
  Ref<Animation> bg;
  Ref<RawImage> posterImage;
  Ref<Panel> ModeAlert;
  Ref<Panel> SubModeAlert;
  Ref<Panel> LevelAlert;
  Ref<Panel> SettingAlert;
  Ref<Panel> NoInternetAlert;
  Ref<Panel> ExitAlert;
  /// One image per controller choice; the chosen one is tinted green.
  std::vector<Ref<RawImage>> ControllerImg;
};

}  // namespace vm
