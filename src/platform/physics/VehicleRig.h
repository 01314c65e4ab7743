#pragma once

// Private to the physics sources: Bullet's raycast vehicle under a car's wheel colliders.

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/PhysicsRecords.h"

namespace vm {

class RayQueries;

/// The wheels' ray caster: it leaves out triggers and the car's own colliders and
/// remembers which collider each wheel's ray hit (Bullet keeps only the hit point).
class WheelRayCaster : public btVehicleRaycaster {
 public:
  WheelRayCaster(const RayQueries& rays, BodyRecord& body) : rays_(rays), body_(body) {}
  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;
  /// Called before the vehicle casts its wheels' rays, in wheel order.
  void beginUpdate(int wheelCount);
  Collider* hit(int wheel) const;

 private:
  const RayQueries& rays_;
  BodyRecord& body_;
  std::vector<Collider*> hits_;
  std::size_t next_ = 0;
};

/// Bullet's raycast vehicle on one body, fed from its wheel colliders before each
/// step and read back into them after it.
///
/// The vehicle is updated just before each world step rather than as one of the
/// world's actions (which run after integration): its suspension and tyre impulses
/// then meet gravity in the same integration, so a car at rest reads zero velocity.
struct VehicleRig {
  VehicleRig(const RayQueries& rays, BodyRecord& body);
  ~VehicleRig();

  /// Where a wheel sits on the chassis, and what it was worked out from.
  struct WheelPlacement {
    unsigned long long stamp = ~0ull;
    Vec3 center;
    btVector3 comOffset{0, 0, 0};
    Vec3 carScale;
    btVector3 connection{0, 0, 0};
    btVector3 direction{0, -1, 0};
    btVector3 axle{-1, 0, 0};
    btScalar scale = 1;
  };
  /// Wheel `w`'s placement, worked out again only after the wheel moved on the car,
  /// its centre changed or the body was rebuilt (not every time the car moves).
  const WheelPlacement& placement(std::size_t w, const WheelCollider& wheel);

  /// Geometry, springs, torques and steering of every wheel, from its component.
  void pushWheelSettings(double step);
  /// Casts the wheels' rays and puts their impulses on the body (none while it is kinematic).
  void update(btScalar step);
  /// Ground contact and spin of every wheel, into its record.
  void readWheels();

  BodyRecord& body;
  WheelRayCaster caster;
  btRaycastVehicle::btVehicleTuning tuning;
  std::unique_ptr<btRaycastVehicle> vehicle;
  std::vector<WheelPlacement> placements;
  /// A trigger or own collider near the wheels' rays, with its exact bounds when gathered.
  struct NearWheels {
    btCollisionObject* object;
    btVector3 low;
    btVector3 high;
  };
  /// Gathered after sync `nearWheelsSync`; nothing moves before the next sync.
  std::vector<NearWheels> nearWheels;
  std::uint64_t nearWheelsSync = ~0ull;
};

/// How far code may have moved a wheel since the step (an AI car's turn help, a few
/// millimetres a frame) with the ground under it still read from the step's ray.
inline constexpr float kWheelNudge = 0.05f;
/// Cosine of the largest turn of a wheel's ray that counts as a nudge (about 0.8 degrees).
inline constexpr float kWheelNudgeCosine = 0.9999f;

}  // namespace vm
