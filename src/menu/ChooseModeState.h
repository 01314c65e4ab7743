#pragma once

namespace vm {

/// Class-wide state of the menu that other scenes set before loading it.
struct ChooseModeState {
  /// Which menu panel opens: 1 modes, 2 sub-modes, 3 levels; 0 the menu's own default.
  int ModeSelectNo = 0;
};

}  // namespace vm
