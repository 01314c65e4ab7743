#pragma once

// Private to the physics sources: Bullet brought up to date with the scene.

#include <cstdint>

#include "platform/physics/PhysicsRecords.h"

namespace vm {

class ContactTracker;
class Engine;
class PhysicsRegistry;
class RayQueries;

/// The Bullet pieces that a sync moves things in.
struct BulletParts {
  btDiscreteDynamicsWorld& world;
  btDbvtBroadphase& broadphase;
  btCollisionDispatcher& dispatcher;
};

/// Brings Bullet up to date with the scene before each step and ray cast: who belongs
/// to which body, the shapes, the poses that code set (teleports).
///
/// A moved object is noticed by its transform's change counter: each record keeps the
/// sum of the versions of the transforms that place it (chainStamp). Poses written back
/// by the physics update the stamp, so only moves made by code read as teleports.
class SceneSync {
 public:
  SceneSync(Engine& engine, BulletParts bullet, PhysicsRegistry& registry, const ContactTracker& contacts,
            const RayQueries& rays, double stepSeconds)
      : engine_(engine),
        bullet_(bullet),
        registry_(registry),
        contacts_(contacts),
        rays_(rays),
        stepSeconds_(stepSeconds) {}
  SceneSync(const SceneSync&) = delete;
  SceneSync& operator=(const SceneSync&) = delete;

  /// Structure, shapes, poses and wheels, from the scene into Bullet.
  void syncFromScene();
  /// Syncs unless already done this frame with no change since.
  void ensureSynced();
  /// The world stepped in `frame`: its poses are the scene's until something changes.
  void syncedAt(std::uint64_t frame) { syncedFrame_ = frame; }
  /// Counts the syncs: anything may have moved since a different count.
  std::uint64_t count() const { return syncCount_; }

 private:
  /// Who belongs to which body, and the shapes (after any component joined, left or changed).
  void assignStructure();
  /// Rebuilds a body's compound shape and centre of mass from its parts; places it where its object is.
  void rebuildBody(BodyRecord& body);
  void rebuildVehicle(BodyRecord& body);
  /// Moves the Bullet body to its object's pose (a teleport).
  void placeBody(BodyRecord& body);
  /// Moves a static or trigger collider's object to its scene object's pose.
  void placeCollider(ColliderRecord& record);
  /// The broadphase bounds of a trigger riding on a body.
  void placeRidingBounds(ColliderRecord& record);

  Engine& engine_;
  BulletParts bullet_;
  PhysicsRegistry& registry_;
  const ContactTracker& contacts_;
  const RayQueries& rays_;
  double stepSeconds_;
  /// Frame of the last full sync; ray casts sync at most once per frame.
  std::uint64_t syncedFrame_ = ~0ull;
  std::uint64_t syncCount_ = 0;
};

}  // namespace vm
