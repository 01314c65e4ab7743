// The play area's crash routine, rewind offer, rewind playback and resume. The
// rewind timeline moves the recorders, bodies and drivers; the play area runs
// the panels, the clock and the player's controls around it.
#include "platform/core/Engine.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Slider.h"
#include "play/PlayArea.h"
#include "play/Progression.h"
#include "play/RewardHub.h"
#include "rewind/RewindTimeline.h"
#include "vehicles/VehicleController.h"
#include "vehicles/VehicleSettings.h"

namespace vm {

Routine PlayArea::GameCrashMethod() {
  Engine& e = engine();
  const bool offer = OneTimeRewind != 0;
  if (offer) {
    RewindTimeline::of(e).freeze();
    GameOver = true;
    tellCourse();
    if (VehicleController* player = PlayerController.get()) player->inputEnabled = false;
    hide(PlayAreaAlert);
  } else if (SceneObject* sounds = CarSounds.get()) {
    sounds->setActive(false);
  }
  show(CrashAlert);
  co_await WaitForSeconds{1.5};

  hide(CrashAlert);
  if (offer) {
    show(RewindAlert);
    --OneTimeRewind;
  } else {
    GameLossMethod();
  }
  // One crash gives one offer or one loss: later starts during the notice end here.
  stopRoutine("GameCrashMethod");
}

void PlayArea::ShowAddRewind() {
  BTPlay();
  Engine& e = engine();
  if (!ShowAdd) {
    Rewind();
    return;
  }
  if (!e.services().network.reachable()) {
    show(NoInternetAlert);
    return;
  }
  Progression(e.prefs()).requestRewindVideo();
  RewardHub(e).call("Show_R");
  logTap("WatchVideoResume");
}

void PlayArea::showTryAgainNotice() { show(TryAgainAlert); }

void PlayArea::Rewind() {
  Engine& e = engine();
  if (auto* settings = e.findObjectOfType<VehicleSettings>()) settings->skidmarksOff = true;
  const int cursor = RewindTimeline::of(e).startAutomaticRewind();
  // Setting the range must not move the player's car: the listener would
  // otherwise jump it to the oldest sample before the playback starts.
  if (Slider* slider = RewindSlider.get()) slider->setRangeWithoutNotify(1, static_cast<float>(cursor));
  hide(GameLossAlert);
  hide(RewindAlert);
  show(PlayAreaAlert);
  if (SceneObject* controls = RewindObject.get()) controls->setActive(true);
  logTap("ResumeSuccess");
}

void PlayArea::OnValueRewind() {
  if (const Slider* slider = RewindSlider.get())
    RewindTimeline::of(engine()).scrubTo(static_cast<int>(slider->value()));
}

void PlayArea::ResumeRewind() {
  BTPlay();
  Engine& e = engine();
  if (SceneObject* sounds = CarSounds.get()) sounds->setActive(true);
  RewindTimeline::of(e).resume();
  e.time().setTimeScale(1);
  GameOver = false;
  tellCourse();
  if (SceneObject* controls = RewindObject.get()) controls->setActive(false);
  if (VehicleController* player = PlayerController.get()) player->inputEnabled = true;
}

void PlayArea::CloseRewindClick() {
  BTPlay();
  hide(RewindAlert);
  GameLossMethod();
}

void PlayArea::CloseTryAgainAlert() {
  BTPlay();
  hide(TryAgainAlert);
}

void PlayArea::CloseInternetAlert() {
  BTPlay();
  hide(NoInternetAlert);
}

}  // namespace vm
