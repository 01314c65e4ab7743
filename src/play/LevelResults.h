#pragma once

#include "platform/core/Ref.h"
#include "play/LevelHost.h"

namespace vm {

class Component;
class SceneObject;
class LevelClock;
struct PlayAreaPanels;
class StarLimits;

/// The end of a level and the buttons that lead on from it: a win is scored
/// (stars from the clock, a score with a random factor, the records and
/// unlocks saved) and shown; a loss shows the best and target times; retry,
/// next level and the rewarded free unlock of a locked next level.
class LevelResults {
 public:
  /// The buttons `nextAfterWin` and `nextAfterLoss` are hidden at the last level.
  LevelResults(Component& owner, LevelHost& host, const PlayAreaPanels& panels, const LevelClock& clock,
               const StarLimits& limits, const Ref<SceneObject>& nextAfterWin, const Ref<SceneObject>& nextAfterLoss)
      : owner_(owner),
        host_(host),
        panels_(panels),
        clock_(clock),
        limits_(limits),
        nextAfterWin_(nextAfterWin),
        nextAfterLoss_(nextAfterLoss) {}
  LevelResults(const LevelResults&) = delete;
  LevelResults& operator=(const LevelResults&) = delete;

  /// The car is parked: the level stops, is scored and the win panel shows
  /// (with the rating request, when it is due).
  void win();
  /// The level is lost: it stops and the loss panel shows.
  void lose();
  /// Plays the level again.
  void retry();
  /// Goes on to the next level, or offers to unlock it for a video when it is locked.
  void next();
  /// Asks the hub for the video that unlocks the next level; the no-internet
  /// notice when offline, nothing without the hub.
  void unlockForVideo();

 private:
  void score();

  Component& owner_;
  LevelHost& host_;
  const PlayAreaPanels& panels_;
  const LevelClock& clock_;
  const StarLimits& limits_;
  const Ref<SceneObject>& nextAfterWin_;
  const Ref<SceneObject>& nextAfterLoss_;
};

}  // namespace vm
