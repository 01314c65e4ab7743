/*
 * Carries the game from a crash to either a lost level or a resumed drive. crash() shows the
 * notice, then ends in the rewind offer or in the loss; the player's answer arrives through
 * takeOffer() or declineOffer(). rewind() starts the playback and resume() ends it, undoing the
 * freeze that crash() applied.
 */
#include "play/CrashRewindFlow.h"

#include "menu/BGSound.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/services/NetworkCheck.h"
#include "platform/services/Services.h"
#include "play/PlayAreaPanels.h"
#include "play/PlayAreaReport.h"
#include "play/PlayerCar.h"
#include "play/Progression.h"
#include "play/RewardHub.h"
#include "play/RewindControls.h"
#include "rewind/RewindTimeline.h"

namespace vm {

Routine CrashRewindFlow::crash() {
  Engine& e = owner_.engine();
  // Read once, so the steps before and after the wait follow the same branch even if the controls
  // change meanwhile.
  const bool offer = controls_.offersRewind();
  if (offer) {
    RewindTimeline::of(e).freeze();
    host_.setRunning(false);
    car_.setInputEnabled(false);
    hide(panels_.PlayAreaAlert);
  } else {
    car_.setSoundsOn(false);
  }
  panels_.tellCrash(car_.crashedInto(), car_.crashedIntoKind(), offer);
  show(panels_.CrashAlert);
  co_await WaitForSeconds{1.5};

  hide(panels_.CrashAlert);
  if (offer) {
    show(panels_.RewindAlert);
    // Only an offer that costs a video depends on the network, so the check starts while the
    // player is still deciding.
    if (controls_.ShowAdd) owner_.startRoutine(kReachabilityCheckRoutine, checkReachability(e));
    // The allowance is used when the offer appears, so declining it does not give the rewind back.
    controls_.useRewind();
  } else {
    host_.loseLevel();
  }
  owner_.stopRoutine("GameCrashMethod");
}

void CrashRewindFlow::takeOffer() {
  Engine& e = owner_.engine();
  BGSound::playClick(e);
  if (!controls_.ShowAdd) {
    rewind();
    return;
  }
  if (!e.services().network.reachable()) {
    show(panels_.NoInternetAlert);
    return;
  }
  // On this path the playback is not started here: the video is requested and the offer panel
  // stays up.
  Progression(e.prefs()).requestRewindVideo();
  RewardHub(e).showRewardedVideo();
  PlayAreaReport(e).tap("WatchVideoResume");
}

void CrashRewindFlow::declineOffer() {
  BGSound::playClick(owner_.engine());
  hide(panels_.RewindAlert);
  host_.loseLevel();
}

// Brings back the driving panel that crash() hid, but the car's input stays off until resume().
void CrashRewindFlow::rewind() {
  Engine& e = owner_.engine();
  controls_.startPlayback(e);
  hide(panels_.GameLossAlert);
  hide(panels_.RewindAlert);
  show(panels_.PlayAreaAlert);
  controls_.showControls(true);
  PlayAreaReport(e).tap("ResumeSuccess");
}

void CrashRewindFlow::resume() {
  Engine& e = owner_.engine();
  BGSound::playClick(e);
  car_.setSoundsOn(true);
  RewindTimeline::of(e).resume();
  e.time().setTimeScale(1);
  host_.setRunning(true);
  controls_.showControls(false);
  car_.setInputEnabled(true);
}

}  // namespace vm
