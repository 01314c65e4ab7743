// The play area's win, loss and the buttons that lead to another level.
#include "platform/core/Engine.h"
#include "play/PlayArea.h"
#include "play/PlayAreaReport.h"
#include "play/Progression.h"
#include "play/RewardHub.h"

namespace vm {

void PlayArea::GameWinMethod() {
  Progression progression(engine().prefs());
  if (progression.askToRate()) show(RateUsAlert);
  if (progression.atLastLevel())
    if (SceneObject* next = nextBT.get()) next->setActive(false);
  GameOver = true;
  tellCourse();
  scoreWin();
  hide(PlayAreaAlert);
  show(GameWinAlert);
}

void PlayArea::scoreWin() {
  Engine& e = engine();
  Progression progression(e.prefs());
  LevelChoice played = progression.stored();
  played.subMode = shared(e).subMode;  // the records belong to the sub-mode the level was set up with

  const float t = TimerCounter;
  const int stars = starsAt(t);
  const auto [lowest, beyond] = scoreFactorRange(stars);
  const int score = stars * static_cast<int>(t) * e.randomRange(lowest, beyond);
  const float best = progression.recordWin(played, stars, score, t);
  // Target and best times are shown as plain numbers; only the current time copies the clock.
  fillWin(stars, score, e.locale().formatFloat(best), e.locale().formatFloat(TargetTime));
  progression.advanceAfterWin();

  PlayAreaReport(e).win(played.level, textOf(GameWinTargetTimeTxt), textOf(GameWinScoreTxt), stars);
}

void PlayArea::GameLossMethod() {
  Engine& e = engine();
  Progression progression(e.prefs());
  if (progression.atLastLevel())
    if (SceneObject* next = nextBT1.get()) next->setActive(false);
  GameOver = true;
  tellCourse();
  LevelChoice played = progression.stored();
  played.subMode = shared(e).subMode;
  fillLoss(e.locale().formatFloat(progression.bestTime(played)), e.locale().formatFloat(TargetTime));
  PlayAreaReport(e).loss(played.level, textOf(GameLossTargetTimeTxt));
  hide(PlayAreaAlert);
  show(GameLossAlert);
}

void PlayArea::RetryClick() {
  BTPlay();
  Progression(engine().prefs()).stepBackForRetry();
  leaveScene("Loading");
  unfreeze();
  logTap("retry");
}

void PlayArea::NextFailedClick() {
  BTPlay();
  Progression progression(engine().prefs());
  if (progression.hasNextLevel()) {
    if (!progression.nextLevelUnlocked()) {
      offerFreeUnlock(progression.stored().level + 1);
      logTap("next");
      return;
    }
    progression.storeNextLevel();
    leaveScene("Loading");
  }
  logTap("next");
}

void PlayArea::UnlockFree() {
  BTPlay();
  Engine& e = engine();
  if (!e.services().network.reachable()) {
    show(NoInternetAlert);
    return;
  }
  const RewardHub hub(e);
  if (!hub.present()) return;
  Progression(e.prefs()).requestFreeUnlock();
  hub.call("Show_R");
  PlayAreaReport(e).freeUnlock();
}

void PlayArea::CloseFreeUnlock() {
  BTPlay();
  hide(FreeUnlockAlert);
}

}  // namespace vm
