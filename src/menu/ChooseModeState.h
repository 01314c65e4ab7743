#pragma once

#include "platform/core/Ref.h"

namespace vm {

class ChooseMode;

/// Class-wide state of the menu that other scenes set before loading it.
struct ChooseModeState {
  /// Which menu panel opens: 1 modes, 2 sub-modes, 3 levels; any other value
  /// leaves the panels as the scene made them. 1 when the program starts.
  int ModeSelectNo = 1;
  /// The menu of the loaded menu scene; empty once that scene is left.
  Ref<ChooseMode> instance;
};

}  // namespace vm
