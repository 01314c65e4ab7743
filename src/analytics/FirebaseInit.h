#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace vm {

class SceneObject;
class Text;

/// The start-up scene's controller: waits for the network (checking again every
/// second while offline), brings the analytics service up, and once it is ready
/// syncs the cross-promotion list, sends the once-per-run report and loads the
/// menu, while its label cycles "LOADING" and its dots.
class FirebaseInit : public Component {
  VM_COMPONENT(FirebaseInit)
 public:
  /// The label that shows "LOADING" and the growing dots.
  Ref<Text> loadingTxt;
  /// Shown while the network check fails.
  Ref<SceneObject> noInternetPanel;
  /// True once the player chose to play without the network: the checks go on in the background.
  bool playingOffline = false;

  /// Starts the network check and the loading label.
  void Start() override;

  /// Checks, once, whether the network answers; offline, shows the panel and checks again a second later.
  Routine CheckInternetConnection();
  /// One 1.5-second cycle of the label; at its end either another cycle or the hand-over to the
  /// menu: the spreadsheet sync (frames go on meanwhile), then the menu scene.
  Routine loading();
  /// Asks the analytics service to check its dependencies; ready, it marks the service ready.
  void InitializeFirebase();
  /// The no-internet panel's way on: opens the menu now, with the build's own cross-promotion list, and keeps
  /// this object (and its checks) alive across the load, so that the online start-up completes when the network
  /// answers, without taking the player back to the menu.
  void PlayOffline();
};

}  // namespace vm
