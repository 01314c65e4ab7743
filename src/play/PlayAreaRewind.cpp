// The play area's crash and rewind buttons, answered by its crash-and-rewind flow.
#include "play/PlayArea.h"

namespace vm {

// Hands back the flow's routine without running it to its end here; `startCrash` starts it under
// this name.
Routine PlayArea::GameCrashMethod() { return crashFlow_.crash(); }

void PlayArea::ShowAddRewind() { crashFlow_.takeOffer(); }

void PlayArea::CloseRewindClick() { crashFlow_.declineOffer(); }

void PlayArea::Rewind() { crashFlow_.rewind(); }

void PlayArea::OnValueRewind() { scrub(engine()); }

void PlayArea::ResumeRewind() { crashFlow_.resume(); }

void PlayArea::showTryAgainNotice() { show(TryAgainAlert); }

void PlayArea::CloseTryAgainAlert() {
  BTPlay();
  hide(TryAgainAlert);
}

void PlayArea::CloseInternetAlert() {
  BTPlay();
  hide(NoInternetAlert);
}

// The flag also stops the clock and the live stars in `Update`. Telling the course here spares the
// collision a wait for the next frame.
void PlayArea::setRunning(bool running) {
  gameOver_ = !running;
  tellCourse();
}

}  // namespace vm
