#pragma once

// Private to the physics sources: rays cast into the world.

#include <vector>

#include "platform/physics/PhysicsRecords.h"
#include "platform/physics/PhysicsWorld.h"

namespace vm {

class SceneSync;

/// The world's ray casts: the game's queries, the wheels' suspension rays and the
/// rays along a wheel's suspension that look for triggers and the car's own colliders.
class RayQueries {
 public:
  /// `sync` brings the world up to date before a cast that the game asks for.
  RayQueries(btDiscreteDynamicsWorld& world, btDbvtBroadphase& broadphase, SceneSync& sync)
      : world_(world), broadphase_(broadphase), sync_(sync) {}
  RayQueries(const RayQueries&) = delete;
  RayQueries& operator=(const RayQueries&) = delete;

  /// Which colliders a ray cast meets.
  struct RayFilter {
    bool includeTriggers = true;
    /// A body whose colliders the ray passes through.
    const BodyRecord* skip = nullptr;
    /// When set, the ray meets only triggers and this body's colliders.
    const BodyRecord* onlyTriggersAnd = nullptr;
  };

  /// See PhysicsWorld::raycast.
  bool raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit, bool includeTriggers) const;
  /// See PhysicsWorld::raycastAll.
  std::vector<RaycastHit> raycastAll(Vec3 origin, Vec3 direction, float maxDistance) const;

  /// The nearest collider on the segment that `filter` lets the ray meet.
  ColliderRecord* nearestHit(const btVector3& from, const btVector3& to, const RayFilter& filter, btVector3& normal,
                             btScalar& fraction) const;
  /// The same for a segment along one of `body`'s wheels' rays, meeting only triggers and
  /// the body's colliders: tested against those near its wheels, gathered once per sync.
  ColliderRecord* nearestNearWheels(BodyRecord& body, const btVector3& from, const btVector3& to, btVector3& normal,
                                    btScalar& fraction) const;

 private:
  void gatherNearWheels(BodyRecord& body, VehicleRig& rig) const;

  btDiscreteDynamicsWorld& world_;
  btDbvtBroadphase& broadphase_;
  SceneSync& sync_;
};

}  // namespace vm
