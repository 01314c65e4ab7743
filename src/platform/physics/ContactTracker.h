#pragma once

// Private to the physics sources: trigger and collision events from the world's contacts.

#include <cstddef>
#include <vector>

#include "platform/physics/PhysicsRecords.h"

namespace vm {

/// Which collider pairs touch, step by step. After each step the world's contact
/// manifolds (which also cover trigger overlaps) give the pairs that touch; compared
/// with the previous step's they give trigger begin/end and collision begin, handed
/// to the components in a fixed order. A collider that leaves the world ends its
/// overlaps at once.
class ContactTracker {
 public:
  /// A touching collider pair, lowest id first.
  struct Touch {
    ColliderRecord* a = nullptr;
    ColliderRecord* b = nullptr;
    bool trigger = false;
    bool operator==(const Touch& o) const { return a == o.a && b == o.b && trigger == o.trigger; }
  };
  enum class EventKind { TriggerExit, TriggerEnter, CollisionEnter };
  /// An event of the last step; one whose collider left meanwhile is dropped.
  struct PendingEvent {
    Touch touch;
    EventKind kind = EventKind::TriggerEnter;
    bool cancelled = false;
  };

  /// Compares the pairs touching after the step with the previous step's and delivers the events.
  void deliverEvents(btCollisionDispatcher& dispatcher);
  /// Ends the overlaps of a collider that leaves the world: its trigger exits go out at once.
  void endTouches(const ColliderRecord& record);
  /// Drops a collider's touches without telling anybody (its objects may be half gone).
  void forget(const ColliderRecord& record);
  /// Events are being handed out; records that left must live on until it ends.
  bool delivering() const { return delivering_; }

 private:
  /// The pairs touching after the last step, sorted.
  std::vector<Touch> touching_;
  /// The last step's events, handed out in order.
  std::vector<PendingEvent> pending_;
  /// Index of the event being handed out.
  std::size_t pendingCursor_ = 0;
  bool delivering_ = false;
};

}  // namespace vm
