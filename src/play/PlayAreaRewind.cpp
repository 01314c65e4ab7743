// The play area's crash routine, rewind offer, rewind playback and resume.
#include "analytics/AnalyticEventParamNames.h"
#include "analytics/AnalyticsManager.h"
#include "platform/core/Engine.h"
#include "platform/physics/RigidBody.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Slider.h"
#include "play/PlayArea.h"
#include "rewind/TimeKeeper.h"
#include "rewind/TimeKeeper_AI.h"
#include "state/PrefsKeys.h"
#include "vehicles/AICarDriving.h"
#include "vehicles/VehicleController.h"
#include "vehicles/VehicleSettings.h"

namespace vm {

namespace {

RigidBody* bodyOf(Component& c) { return c.object().getComponent<RigidBody>(); }

}  // namespace

Routine PlayArea::GameCrashMethod() {
  Engine& e = engine();
  if (OneTimeRewind != 0) {
    for (const Ref<TimeKeeper_AI>& ref : AI_Rewind) {
      TimeKeeper_AI* recorder = ref.get();
      if (!recorder) continue;
      recorder->isRecording = false;
      if (RigidBody* body = bodyOf(*recorder)) body->setKinematic(true);
      if (AICarDriving* driver = recorder->AICar.get()) {
        driver->IsRunnable = false;
        driver->stopRoutine("AccidentCheck");
      }
    }
    GameOver = true;
    TimeKeeper::state(e).isRecording = false;
    if (VehicleController* player = PlayerController.get()) player->inputEnabled = false;
    if (Panel* p = PlayAreaAlert.get()) p->hide();
  } else {
    if (SceneObject* sounds = CarSounds.get()) sounds->setActive(false);
  }
  const bool offer = OneTimeRewind != 0;
  if (Panel* p = CrashAlert.get()) p->show();
  co_await WaitForSeconds{1.5};

  if (Panel* p = CrashAlert.get()) p->hide();
  if (offer) {
    if (Panel* p = RewindAlert.get()) p->show();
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
    if (Panel* notice = NoInternetAlert.get()) notice->show();
    return;
  }
  e.prefs().setInt(prefs_keys::kRewind, 1);
  callHub("Show_R");
  logTap("WatchVideoResume");
}

void PlayArea::Rewind() {
  Engine& e = engine();
  if (auto* settings = e.findObjectOfType<VehicleSettings>()) settings->skidmarksOff = true;
  for (const Ref<TimeKeeper_AI>& ref : AI_Rewind) {
    TimeKeeper_AI* recorder = ref.get();
    if (!recorder) continue;
    recorder->isRewinding = true;
    recorder->indexVal -= 1;
    if (AICarDriving* driver = recorder->AICar.get()) {
      driver->IsRunnable = true;
      driver->isRewinding = true;
    }
    recorder->rewindTill = recorder->indexVal / 2;
  }
  int& cursor = TimeKeeper::state(e).indexVal;
  cursor -= 1;
  if (Slider* slider = RewindSlider.get()) {
    // Setting the range must not move the player's car: the listener would
    // otherwise jump it to the oldest sample before the playback starts.
    slider->setRangeWithoutNotify(1, static_cast<float>(cursor));
  }
  TimeKeeper::state(e).rewindTill = cursor / 2;
  TimeKeeper::state(e).isRewinding = true;
  if (Panel* p = GameLossAlert.get()) p->hide();
  if (Panel* p = RewindAlert.get()) p->hide();
  if (Panel* p = PlayAreaAlert.get()) p->show();
  if (SceneObject* controls = RewindObject.get()) controls->setActive(true);
  logTap("ResumeSuccess");
}

void PlayArea::OnValueRewind() {
  Engine& e = engine();
  const Slider* slider = RewindSlider.get();
  if (!slider) return;
  TimeKeeper::state(e).indexVal = static_cast<int>(slider->value());
  TimeKeeper::Rewind(e);
  for (const Ref<TimeKeeper_AI>& ref : AI_Rewind)
    if (TimeKeeper_AI* recorder = ref.get()) recorder->Rewind();
}

void PlayArea::ResumeRewind() {
  BTPlay();
  Engine& e = engine();
  if (SceneObject* sounds = CarSounds.get()) sounds->setActive(true);
  for (const Ref<TimeKeeper_AI>& ref : AI_Rewind) {
    TimeKeeper_AI* recorder = ref.get();
    if (!recorder) continue;
    if (RigidBody* body = bodyOf(*recorder)) body->setKinematic(false);
    recorder->Reset();
    if (AICarDriving* driver = recorder->AICar.get()) {
      driver->IsRunnable = true;
      driver->isRewinding = false;
      driver->startRoutine("AccidentCheck");
    }
  }
  e.time().setTimeScale(1);
  GameOver = false;
  if (SceneObject* controls = RewindObject.get()) controls->setActive(false);
  if (VehicleController* player = PlayerController.get()) {
    player->inputEnabled = true;
    if (RigidBody* body = bodyOf(*player)) body->setKinematic(false);
  }
  TimeKeeper::Reset(e);
}

void PlayArea::CloseRewindClick() {
  BTPlay();
  if (Panel* p = RewindAlert.get()) p->hide();
  GameLossMethod();
}

void PlayArea::CloseTryAgainAlert() {
  BTPlay();
  if (Panel* p = TryAgainAlert.get()) p->hide();
}

void PlayArea::CloseInternetAlert() {
  BTPlay();
  if (Panel* p = NoInternetAlert.get()) p->hide();
}

}  // namespace vm
