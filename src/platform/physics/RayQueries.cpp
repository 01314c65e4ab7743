/*
 * Casts segments into the Bullet world and turns what they meet into collider records or hits for
 * the game. A game query clips its ray, brings the world up to date through the sync, then lets
 * Bullet feed a callback that keeps the nearest hit, or the nearest one of each collider. Segments
 * along a wheel take a shorter path: objects near the wheels are gathered once per sync and tested
 * directly. nearestHit and nearestNearWheels do not sync, so they see the world as the last sync
 * or step left it. Positions along a segment are fractions from 0 to 1 until the final conversion.
 */
#include "platform/physics/RayQueries.h"

#include <algorithm>
#include <map>

#include "platform/physics/Collider.h"
#include "platform/physics/SceneSync.h"
#include "platform/physics/VehicleRig.h"

namespace vm {

namespace {

/// Longer rays lose too much float precision to be useful in a world of this size.
constexpr float kMaxRayLength = 1e5f;

// For a compound shape Bullet puts the child's index in the triangle index. A hit on a plain
// convex shape has no shape info and gives -1.
int childIndexOf(const btCollisionWorld::LocalRayResult& r) {
  return r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
}

btVector3 worldNormal(const btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) {
  // A normal in the object's own axes needs only its rotation, not its position. A zero normal is
  // returned as it is, since normalizing it would divide by zero.
  const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
  return n.fuzzyZero() ? n : n.normalized();
}

/// Collects the nearest hit among the colliders that the filter lets through.
class NearestHit final : public btCollisionWorld::RayResultCallback {
 public:
  NearestHit(const RayQueries::RayFilter& filter, const btVector3& from, const btVector3& to)
      : filter_(filter), from_(from), to_(to) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const bool trigger = isTriggerObject(object);
    bool wanted = false;
    // This mode overrides the rest of the filter: includeTriggers and skip are not looked at when
    // it is set.
    if (filter_.onlyTriggersAnd)
      wanted = trigger || bodyOf(object) == filter_.onlyTriggersAnd;
    else
      wanted = (filter_.includeTriggers || !trigger) && (!filter_.skip || bodyOf(object) != filter_.skip);
    // The bounds are computed only for wanted objects, because the test stands after the short
    // circuit.
    return wanted && crossesBounds(*object);
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    // The returned fraction becomes Bullet's new limit for the ray. Hits at 0.6, 0.3 and 0.45
    // leave 0.3; on an equal fraction the first one reported stays.
    if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
    ColliderRecord* c = colliderOf(r.m_collisionObject, childIndexOf(r));
    // An object without a collider record must not shorten the ray, or it would hide colliders
    // behind it.
    if (!c) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    collider = c;
    normal = worldNormal(r, normalInWorldSpace);
    return r.m_hitFraction;
  }

  ColliderRecord* collider = nullptr;
  btVector3 normal{0, 1, 0};

 private:
  /// Bullet casts against every object whose broadphase bounds the ray meets, and those
  /// are loose for triggers on cars; a cast against a convex shape costs far more than
  /// this test against its exact bounds.
  bool crossesBounds(const btCollisionObject& object) const {
    btVector3 low, high;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), low, high);
    // On input this is the farthest fraction that counts, so 1 admits the whole segment.
    btScalar along = 1;
    btVector3 facing;
    return btRayAabb(from_, to_, low, high, along, facing);
  }

  RayQueries::RayFilter filter_;
  btVector3 from_;
  btVector3 to_;
};

/// Collects every collider's nearest hit.
class EveryHit final : public btCollisionWorld::RayResultCallback {
 public:
  // Replaces Bullet's default check of collision groups and masks, which could leave objects out.
  bool needsCollision(btBroadphaseProxy*) const override { return true; }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    ColliderRecord* c = colliderOf(r.m_collisionObject, childIndexOf(r));
    if (!c) return m_closestHitFraction;
    m_collisionObject = r.m_collisionObject;
    // Keyed by collider, not by Bullet object: two parts of one body give two entries, while
    // several triangles of one mesh share one. For hits at 0.7 and then 0.4 on the same collider,
    // 0.4 replaces 0.7.
    auto [it, fresh] = hits.try_emplace(c->id, Hit{c, r.m_hitFraction, worldNormal(r, normalInWorldSpace)});
    if (!fresh && r.m_hitFraction < it->second.fraction)
      it->second = Hit{c, r.m_hitFraction, worldNormal(r, normalInWorldSpace)};
    return m_closestHitFraction;  // keep going: every hit is wanted
  }

  struct Hit {
    ColliderRecord* collider;
    btScalar fraction;
    btVector3 normal;
  };
  // Ordered by record id rather than by address, so the order does not depend on where records
  // were allocated.
  std::map<std::uint64_t, Hit> hits;
};

bool rayEnds(Vec3 origin, Vec3 direction, float maxDistance, btVector3& from, btVector3& to, float& length) {
  const Vec3 unit = direction.normalized();
  // Written as a negated comparison so that a NaN distance is refused along with zero and negative
  // ones.
  if (unit == Vec3::zero() || !(maxDistance > 0)) return false;
  // The clipped length is handed back because fractions are relative to it: a request for 250000
  // is cast, and measured, as 100000.
  length = std::min(maxDistance, kMaxRayLength);
  from = toBt(origin);
  to = toBt(origin + unit * length);
  return true;
}

}  // namespace

ColliderRecord* RayQueries::nearestHit(const btVector3& from, const btVector3& to, const RayFilter& filter,
                                       btVector3& normal, btScalar& fraction) const {
  NearestHit callback(filter, from, to);
  world_.rayTest(from, to, callback);
  // On a miss the caller's normal and fraction stay untouched.
  if (!callback.collider) return nullptr;
  normal = callback.normal;
  fraction = callback.m_closestHitFraction;
  return callback.collider;
}

ColliderRecord* RayQueries::nearestNearWheels(BodyRecord& body, const btVector3& from, const btVector3& to,
                                              btVector3& normal, btScalar& fraction) const {
  const RayFilter filter{.onlyTriggersAnd = &body};
  VehicleRig* rig = body.vehicle.get();
  if (!rig) return nearestHit(from, to, filter, normal, fraction);
  // The list holds raw object pointers and boxes taken at one sync, so a different count makes it
  // stale.
  if (rig->nearWheelsSync != sync_.count()) gatherNearWheels(body, *rig);
  NearestHit callback(filter, from, to);
  const btTransform start(btQuaternion::getIdentity(), from);
  const btTransform end(btQuaternion::getIdentity(), to);
  for (const VehicleRig::NearWheels& near : rig->nearWheels) {
    btScalar along = 1;
    btVector3 facing;
    // The list serves all of the body's wheels; this cheap test drops the objects that this
    // segment cannot meet.
    if (!btRayAabb(from, to, near.low, near.high, along, facing)) continue;
    // rayTestSingle does not ask needsCollision, so the gathering has to apply the same filter.
    // The shared callback keeps the nearest hit across the loop.
    btCollisionWorld::rayTestSingle(start, end, near.object, near.object->getCollisionShape(),
                                    near.object->getWorldTransform(), callback);
  }
  if (!callback.collider) return nullptr;
  normal = callback.normal;
  fraction = callback.m_closestHitFraction;
  return callback.collider;
}

void RayQueries::gatherNearWheels(BodyRecord& body, VehicleRig& rig) const {
  // One broadphase query for the box around every wheel's ray instead of one ray through
  // the broadphase per wheel and frame. The room covers a ray nudged along and turned a little.
  btVector3 low(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
  // The box starts inside out, so the first ray sets both corners: ends at 2 and 5 on an axis give
  // 2 to 5.
  btVector3 high = -low;
  for (const WheelRecord* w : body.wheels) {
    const btVector3 a = toBt(w->rayOrigin);
    const btVector3 b = toBt(w->rayOrigin + w->rayDirection * w->rayLength);
    low.setMin(a);
    low.setMin(b);
    high.setMax(a);
    high.setMax(b);
  }
  const btVector3 room(2 * kWheelNudge, 2 * kWheelNudge, 2 * kWheelNudge);
  struct Gather final : btBroadphaseAabbCallback {
    Gather(const BodyRecord& own, std::vector<VehicleRig::NearWheels>& out) : own(own), out(out) {}
    bool process(const btBroadphaseProxy* proxy) override {
      auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
      // Must accept the same objects as the onlyTriggersAnd filter, or the two paths of
      // nearestNearWheels would disagree.
      if (!isTriggerObject(object) && bodyOf(object) != &own) return true;
      VehicleRig::NearWheels& near = out.emplace_back(VehicleRig::NearWheels{object, {}, {}});
      // Taken from the shape itself, as broadphase bounds may be looser.
      object->getCollisionShape()->getAabb(object->getWorldTransform(), near.low, near.high);
      return true;
    }
    const BodyRecord& own;
    std::vector<VehicleRig::NearWheels>& out;
  };
  rig.nearWheels.clear();
  Gather gather(body, rig.nearWheels);
  broadphase_.aabbTest(low - room, high + room, gather);
  rig.nearWheelsSync = sync_.count();
}

bool RayQueries::raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit, bool includeTriggers) const {
  btVector3 from, to;
  float length = 0;
  if (!rayEnds(origin, direction, maxDistance, from, to, length)) return false;
  // Comes after the check of the ray, so a refused ray costs no sync.
  sync_.ensureSynced();
  btVector3 normal;
  btScalar fraction = 0;
  ColliderRecord* c = nearestHit(from, to, {.includeTriggers = includeTriggers}, normal, fraction);
  if (!c) return false;
  hit.collider = c->collider;
  hit.point = fromBt(from.lerp(to, fraction));
  hit.normal = fromBt(normal);
  // The direction was made unit length, so this is a world distance: 0.2 of a ray of 50 is 10.
  hit.distance = fraction * length;
  return true;
}

std::vector<RaycastHit> RayQueries::raycastAll(Vec3 origin, Vec3 direction, float maxDistance) const {
  std::vector<RaycastHit> out;
  btVector3 from, to;
  float length = 0;
  if (!rayEnds(origin, direction, maxDistance, from, to, length)) return out;
  sync_.ensureSynced();
  EveryHit callback;
  world_.rayTest(from, to, callback);
  for (const auto& [id, h] : callback.hits)
    out.push_back({h.collider->collider, fromBt(from.lerp(to, h.fraction)), fromBt(h.normal), h.fraction * length});
  // Ties keep registration order (the map's order), so equal runs give equal lists.
  std::stable_sort(out.begin(), out.end(),
                   [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return out;
}

}  // namespace vm
