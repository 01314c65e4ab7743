#pragma once

#include "platform/core/Routine.h"
#include "play/LevelHost.h"

namespace vm {

class Component;
class PlayerCar;
class RewindControls;
struct PlayAreaPanels;

/// The crash of the player's car and what follows it: a crash notice, then
/// either the offer of a rewind (while the level's allowance lasts, the game
/// frozen meanwhile) or the loss; the rewind itself, paid by a rewarded video
/// or free; and the resume once the player has chosen the moment.
///
/// It drives the panels, the player's car and the rewind controls of the play
/// area it is made for; the rewind timeline moves the cars.
class CrashRewindFlow {
 public:
  CrashRewindFlow(Component& owner, LevelHost& host, const PlayAreaPanels& panels, PlayerCar& car,
                  RewindControls& controls)
      : owner_(owner), host_(host), panels_(panels), car_(car), controls_(controls) {}
  CrashRewindFlow(const CrashRewindFlow&) = delete;
  CrashRewindFlow& operator=(const CrashRewindFlow&) = delete;

  /// The crash notice for 1.5 s, then the rewind offer or the loss. Runs as the
  /// owner's routine "GameCrashMethod", which it stops at its end, so that a crash
  /// started again during the notice ends there: one crash, one offer or one loss.
  Routine crash();
  /// The player takes the offer: a free rewind starts at once; one that costs a
  /// video asks the hub for it, or shows the no-internet notice when offline.
  void takeOffer();
  /// The player declines the offer: the level is lost.
  void declineOffer();
  /// Starts the rewind playback, with the driving display and the rewind controls shown.
  void rewind();
  /// Ends the playback where it stands and gives the car back to the player.
  void resume();

 private:
  Component& owner_;
  LevelHost& host_;
  const PlayAreaPanels& panels_;
  PlayerCar& car_;
  RewindControls& controls_;
};

}  // namespace vm
