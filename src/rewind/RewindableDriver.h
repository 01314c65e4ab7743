#pragma once

#include "platform/core/Component.h"

namespace vm {

/// The driver of a recorded traffic car, as the rewind sees it: the waypoint
/// index it records with each sample, and the three moves of the rewind
/// between driving and being carried. The traffic driver implements it; the
/// rewind timeline is the only caller of the moves.
class RewindableDriver : public Component {
 public:
  /// Index of the waypoint being driven to.
  virtual int waypointIndex() const = 0;
  virtual void setWaypointIndex(int index) = 0;
  /// The level froze after a crash: stop driving and stop the stand-still check.
  virtual void holdForRewind() = 0;
  /// The rewind carries the car: drive no more by itself, let the wheels roll free.
  virtual void carryBack() = 0;
  /// The rewind is over: drive on from here and watch for standing still again.
  virtual void driveOn() = 0;
};

}  // namespace vm
