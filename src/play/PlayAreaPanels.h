#pragma once

#include <array>
#include <utility>

#include "platform/core/Ref.h"

namespace vm {

class Panel;

/// The play area's panels, each shown and hidden as a whole. The play area
/// carries them under these names; `kAll` lists them for setup and description.
struct PlayAreaPanels {
  Ref<Panel> GameWinAlert;
  Ref<Panel> GameLossAlert;
  /// The driving display: clock, stars, mission number and controls.
  Ref<Panel> PlayAreaAlert;
  Ref<Panel> PauseAlert;
  Ref<Panel> CrashAlert;
  Ref<Panel> RewindAlert;
  Ref<Panel> NoInternetAlert;
  Ref<Panel> ControllerAlert;
  Ref<Panel> FreeUnlockAlert;
  Ref<Panel> TryAgainAlert;
  Ref<Panel> RateUsAlert;

  using Member = Ref<Panel> PlayAreaPanels::*;
  /// Every panel with its field name, in the order the play area lists its fields.
  static const std::array<std::pair<const char*, Member>, 11> kAll;

  /// Shows the driving display and hides every other panel, as a level starts.
  void showDrivingDisplayOnly() const;
};

/// Shows `panel` when it is set.
void show(const Ref<Panel>& panel);
/// Hides `panel` when it is set.
void hide(const Ref<Panel>& panel);

}  // namespace vm
