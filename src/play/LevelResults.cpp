/*
 * Ends a level and carries the player on from its result. A win or a loss stops the level through
 * the host, reads or updates the saved progression, fills the labels, reports the result and swaps
 * the driving display for a result panel. The buttons then change the progression first and leave
 * the scene through the host afterwards. The labels have to be filled before the report, because
 * the report reads its texts back from them.
 */
#include "play/LevelResults.h"

#include "menu/BGSound.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/services/NetworkCheck.h"
#include "platform/services/Services.h"
#include "play/LevelClock.h"
#include "play/PlayAreaPanels.h"
#include "play/PlayAreaReport.h"
#include "play/Progression.h"
#include "play/RewardHub.h"

namespace vm {

// The last-level question comes before score(), because scoring a win also advances the saved
// progression.
void LevelResults::win() {
  Progression progression(owner_.engine().prefs());
  if (progression.askToRate()) show(panels_.RateUsAlert);
  if (progression.atLastLevel())
    if (SceneObject* next = nextAfterWin_.get()) next->setActive(false);
  host_.setRunning(false);
  score();
  hide(panels_.PlayAreaAlert);
  show(panels_.GameWinAlert);
}

void LevelResults::score() {
  Engine& e = owner_.engine();
  Progression progression(e.prefs());
  LevelChoice played = progression.stored();
  // The host's sub-mode replaces the stored one, so the record is filed under the mode really
  // played.
  played.subMode = host_.playedSubMode();

  const float t = clock_.TimerCounter;
  const int stars = limits_.starsAt(t);
  const auto [lowest, beyond] = scoreFactorRange(stars);
  // The time counts in whole seconds: 3 stars at 42.7 seconds give 3 * 42 * 45 = 5670 at the
  // lowest and 3 * 42 * 49 = 6174 at the highest. A time below one second scores 0.
  const int score = stars * static_cast<int>(t) * e.randomRange(lowest, beyond);
  float best = 0.0f;
  {
    // The records and the unlocks of a win are saved together or not at all.
    const PrefsTransaction win(e.prefs());
    // The win is recorded before the progression advances; `best` is declared outside the block
    // because the panel needs it once the transaction has ended.
    best = progression.recordWin(played, stars, score, t);
    progression.advanceAfterWin();
  }
  panels_.fillWin(stars, score, clockText(best), clockText(limits_.TargetTime));

  PlayAreaReport(e).win(played.level, textOf(panels_.GameWinTargetTimeTxt), textOf(panels_.GameWinScoreTxt), stars);
}

void LevelResults::lose() {
  Engine& e = owner_.engine();
  Progression progression(e.prefs());
  if (progression.atLastLevel())
    if (SceneObject* next = nextAfterLoss_.get()) next->setActive(false);
  host_.setRunning(false);
  LevelChoice played = progression.stored();
  played.subMode = host_.playedSubMode();
  const float best = progression.bestTime(played);
  // A best time of 0 stands for no record yet, which the last argument passes on to the panel.
  panels_.fillLoss(clockText(best), clockText(limits_.TargetTime), best > 0);
  PlayAreaReport(e).loss(played.level, textOf(panels_.GameLossTargetTimeTxt));
  hide(panels_.PlayAreaAlert);
  show(panels_.GameLossAlert);
}

void LevelResults::retry() {
  Engine& e = owner_.engine();
  BGSound::playClick(e);
  Progression(e.prefs()).stepBackForRetry();
  host_.leaveScene("Loading");
  host_.unfreeze();
  PlayAreaReport(e).tap("retry");
}

// An unlocked next level is stored and loaded, while a locked one only brings up the offer and
// starts a reachability check. With no next level, the click is just sounded and logged.
void LevelResults::next() {
  Engine& e = owner_.engine();
  BGSound::playClick(e);
  Progression progression(e.prefs());
  if (progression.hasNextLevel()) {
    if (!progression.nextLevelUnlocked()) {
      panels_.offerFreeUnlock(progression.stored().level + 1);
      owner_.startRoutine(kReachabilityCheckRoutine, checkReachability(e));
      PlayAreaReport(e).tap("next");
      return;
    }
    progression.storeNextLevel();
    host_.leaveScene("Loading");
  }
  PlayAreaReport(e).tap("next");
}

void LevelResults::unlockForVideo() {
  Engine& e = owner_.engine();
  BGSound::playClick(e);
  if (!e.services().network.reachable()) {
    show(panels_.NoInternetAlert);
    return;
  }
  const RewardHub hub(e);
  if (!hub.present()) return;
  // The request is stored before the video is asked for, so it is already in place when the video
  // runs. The unlock itself is not granted here.
  Progression(e.prefs()).requestFreeUnlock();
  hub.showRewardedVideo();
  PlayAreaReport(e).freeUnlock();
}

}  // namespace vm
