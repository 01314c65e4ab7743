// The play area's crash routine, rewind offer, rewind playback and resume. The
// rewind timeline moves the recorders, bodies and drivers; the play area runs
// the panels, the clock and the player's controls around it.
#include "platform/core/Engine.h"
#include "platform/ui/Panel.h"
#include "play/PlayArea.h"
#include "play/Progression.h"
#include "play/RewardHub.h"
#include "rewind/RewindTimeline.h"

namespace vm {

Routine PlayArea::GameCrashMethod() {
  Engine& e = engine();
  const bool offer = offersRewind();
  if (offer) {
    RewindTimeline::of(e).freeze();
    GameOver = true;
    tellCourse();
    setInputEnabled(false);
    hide(PlayAreaAlert);
  } else {
    setSoundsOn(false);
  }
  show(CrashAlert);
  co_await WaitForSeconds{1.5};

  hide(CrashAlert);
  if (offer) {
    show(RewindAlert);
    useRewind();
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
  startPlayback(engine());
  hide(GameLossAlert);
  hide(RewindAlert);
  show(PlayAreaAlert);
  showControls(true);
  logTap("ResumeSuccess");
}

void PlayArea::OnValueRewind() { scrub(engine()); }

void PlayArea::ResumeRewind() {
  BTPlay();
  Engine& e = engine();
  setSoundsOn(true);
  RewindTimeline::of(e).resume();
  e.time().setTimeScale(1);
  GameOver = false;
  tellCourse();
  showControls(false);
  setInputEnabled(true);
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
