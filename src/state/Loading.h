#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

namespace vm {

class PrefsStore;

/// Writes "My_Car", "TargetTime" and "TurnAround" of the stored mode and level, as the
/// loading screen does; a stored choice that is no level writes nothing.
void storeLevelParameters(PrefsStore& prefs);

/// Stores a choice of level as the menu does and its parameters as the loading screen
/// does, so that the play scene can be loaded straight away.
void chooseLevel(PrefsStore& prefs, int mode, int subMode, int level);

/// The loading screen: writes the chosen level's parameters, animates its
/// label and then loads the play scene in the background.
class Loading : public Component {
  VM_COMPONENT(Loading)
 public:
  /// Seconds the loading screen is shown before the next scene is loaded.
  float timeToLoadScene = 3;
  /// The label that shows "LOADING" and its dots.
  Ref<Text> loadingText;
  /// The scene loaded afterwards.
  std::string sceneName = "PlayArea";

  /// Writes "My_Car", "TargetTime" and "TurnAround" for the stored mode and level, or nothing.
  void LoadData();
  /// "LOADING" with one, two and three dots, half a second each, over and over.
  Routine LoadingTextAnim();

  void Start() override;

 private:
  Routine enter();
};

}  // namespace vm
