#pragma once

// Private to the physics sources: the records of the components in the world.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/PhysicsRecords.h"

namespace vm {

class ContactTracker;

/// The records of the colliders, bodies and wheels in the world, in the order they
/// joined. Components join and leave here; their Bullet objects are built later, by
/// the next sync. Records that leave are kept until then, so that events already
/// collected can still tell they are gone.
class PhysicsRegistry {
 public:
  PhysicsRegistry(btDiscreteDynamicsWorld& world, ContactTracker& contacts) : world_(world), contacts_(contacts) {}
  PhysicsRegistry(const PhysicsRegistry&) = delete;
  PhysicsRegistry& operator=(const PhysicsRegistry&) = delete;

  void addCollider(Collider& collider);
  /// `endOverlaps`: deliver the trigger exits of its overlaps (not from a destructor).
  void removeCollider(Collider& collider, bool endOverlaps = true);
  void addBody(RigidBody& body);
  void removeBody(RigidBody& body);
  void addWheel(WheelCollider& wheel);
  void removeWheel(WheelCollider& wheel);
  /// Frees the records of components that left, once nothing can name them.
  void freeLeftRecords();
  /// Takes every Bullet object out of the world and unhooks the components (the world is closing).
  void leaveWorld();

  const std::vector<std::unique_ptr<ColliderRecord>>& colliders() const { return colliders_; }
  const std::vector<std::unique_ptr<BodyRecord>>& bodies() const { return bodies_; }
  const std::vector<std::unique_ptr<WheelRecord>>& wheels() const { return wheels_; }

  /// Who belongs to which body must be worked out again (a component joined, left or changed).
  bool structureDirty() const { return structureDirty_; }
  void markStructureDirty() { structureDirty_ = true; }
  void markStructureClean() { structureDirty_ = false; }

 private:
  btDiscreteDynamicsWorld& world_;
  ContactTracker& contacts_;
  std::vector<std::unique_ptr<ColliderRecord>> colliders_;
  std::vector<std::unique_ptr<BodyRecord>> bodies_;
  std::vector<std::unique_ptr<WheelRecord>> wheels_;
  std::vector<std::unique_ptr<ColliderRecord>> leftColliders_;
  std::vector<std::unique_ptr<BodyRecord>> leftBodies_;
  std::vector<std::unique_ptr<WheelRecord>> leftWheels_;
  std::uint64_t nextId_ = 1;
  bool structureDirty_ = true;
};

}  // namespace vm
