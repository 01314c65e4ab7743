// The play area's win, loss and the buttons that lead to another level, answered by its results.
#include "play/PlayArea.h"

namespace vm {

void PlayArea::GameWinMethod() { results_.win(); }

void PlayArea::GameLossMethod() { results_.lose(); }

void PlayArea::RetryClick() { results_.retry(); }

void PlayArea::NextFailedClick() { results_.next(); }

void PlayArea::UnlockFree() { results_.unlockForVideo(); }

void PlayArea::CloseFreeUnlock() {
  BTPlay();
  hide(FreeUnlockAlert);
}

int PlayArea::playedSubMode() const { return shared(engine()).subMode; }

}  // namespace vm
