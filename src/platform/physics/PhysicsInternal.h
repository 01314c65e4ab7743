#pragma once

// Private to the physics sources: the Bullet objects behind the physics
// components. Nothing outside src/platform/physics/*.cpp includes this file.

#include <btBulletDynamicsCommon.h>

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace vm {

class Collider;
class Engine;
class RigidBody;
class SceneObject;
class WheelCollider;
struct BodyRecord;
struct VehicleRig;

inline btVector3 toBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 fromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion toBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat fromBt(const btQuaternion& q) { return Quat{q.w(), q.x(), q.y(), q.z()}.normalized(); }

/// What a Bullet collision object stands for (its user index).
enum class ObjectKind : int { None = 0, Collider = 1, Body = 2 };

/// How a collider takes part in the world.
enum class ColliderRole { Unassigned, Static, Trigger, BodyPart };

/// The physics side of one registered collider.
struct ColliderRecord {
  Collider* collider = nullptr;
  /// Registration order; makes event order independent of addresses.
  std::uint64_t id = 0;
  bool alive = true;
  ColliderRole role = ColliderRole::Unassigned;
  /// BodyPart: the body whose compound holds the shape. Trigger: the body it rides on, if any.
  BodyRecord* body = nullptr;
  /// BodyPart: index of the shape among the compound's children.
  int childIndex = -1;
  bool shapeDirty = true;
  std::unique_ptr<btCollisionShape> shape;
  /// Mesh shapes: the triangle data Bullet reads in place.
  std::vector<btScalar> meshVertices;
  std::vector<int> meshIndices;
  std::unique_ptr<btTriangleIndexVertexArray> meshArray;
  /// Offset of the shape in its object's space (centre times scale).
  btVector3 offset{0, 0, 0};
  /// Static and trigger colliders: their own collision object.
  std::unique_ptr<btCollisionObject> object;
  Vec3 builtScale;
  /// Sum of the transform versions that place the shape (see chainStamp).
  unsigned long long poseStamp = ~0ull;
};

/// The physics side of one wheel collider.
struct WheelRecord {
  WheelCollider* wheel = nullptr;
  std::uint64_t id = 0;
  bool alive = true;
  BodyRecord* body = nullptr;
  /// Index among the vehicle's wheels.
  int index = -1;
  // After the last step.
  bool grounded = false;
  Ref<Collider> ground;
  Vec3 point;
  Vec3 normal;
  float force = 0;
  float rpm = 0;
  /// The suspension ray of the last step, moved with the car to where the step left it.
  bool rayCast = false;
  Vec3 rayOrigin;
  Vec3 rayDirection;
  float rayLength = 0;
};

/// The physics side of one rigid body.
struct BodyRecord {
  RigidBody* rb = nullptr;
  std::uint64_t id = 0;
  bool alive = true;
  bool inWorld = false;
  bool shapeDirty = true;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> body;
  std::vector<ColliderRecord*> parts;
  std::vector<WheelRecord*> wheels;
  bool wheelsDirty = false;
  std::unique_ptr<VehicleRig> vehicle;
  /// Centre of mass in the object's space, times scale: the Bullet frame's offset from the object.
  btVector3 comOffset{0, 0, 0};
  Vec3 builtScale;
  float appliedMass = -1;
  float appliedDrag = -1;
  float appliedAngularDrag = -1;
  unsigned long long poseStamp = ~0ull;
};

/// The wheels' ray caster: it leaves out triggers and the car's own colliders and
/// remembers which collider each wheel's ray hit (Bullet keeps only the hit point).
class WheelRayCaster : public btVehicleRaycaster {
 public:
  WheelRayCaster(PhysicsWorld::Impl& impl, BodyRecord& body) : impl_(impl), body_(body) {}
  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;
  /// Called before the vehicle casts its wheels' rays, in wheel order.
  void beginUpdate(int wheelCount);
  Collider* hit(int wheel) const;

 private:
  PhysicsWorld::Impl& impl_;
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
  VehicleRig(PhysicsWorld::Impl& impl, BodyRecord& body);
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

  PhysicsWorld::Impl& impl;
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

/// Sum of the transform versions of `object` and its ancestors up to, not including, `stop`.
unsigned long long chainStamp(const SceneObject& object, const SceneObject* stop = nullptr);

/// The pieces of one engine's physics; PhysicsWorld's members.
struct PhysicsWorld::Impl {
  explicit Impl(Engine& engine);
  ~Impl();

  Engine& engine;
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  std::unique_ptr<btOverlapFilterCallback> pairFilter;

  std::vector<std::unique_ptr<ColliderRecord>> colliders;
  std::vector<std::unique_ptr<BodyRecord>> bodies;
  std::vector<std::unique_ptr<WheelRecord>> wheels;
  /// Records that left; freed at the next structure sync, once no event can name them.
  std::vector<std::unique_ptr<ColliderRecord>> leftColliders;
  std::vector<std::unique_ptr<BodyRecord>> leftBodies;
  std::vector<std::unique_ptr<WheelRecord>> leftWheels;

  std::uint64_t nextId = 1;
  bool structureDirty = true;
  /// Frame of the last full sync; ray casts sync at most once per frame.
  std::uint64_t syncedFrame = ~0ull;
  /// Counts the syncs: anything may have moved since a different count.
  std::uint64_t syncCount = 0;
  bool stepping = false;
  /// Contact events are being handed out; records that left must live on until it ends.
  bool delivering = false;
  double stepSeconds = 0.02;

  /// Collider pairs touching after the last step, lowest id first in each pair, sorted.
  struct Touch {
    ColliderRecord* a = nullptr;
    ColliderRecord* b = nullptr;
    bool trigger = false;
    bool operator==(const Touch& o) const { return a == o.a && b == o.b && trigger == o.trigger; }
  };
  std::vector<Touch> touching;

  /// Events of the last step, handed out in order; one whose collider left meanwhile is dropped.
  enum class EventKind { TriggerExit, TriggerEnter, CollisionEnter };
  struct PendingEvent {
    Touch touch;
    EventKind kind = EventKind::TriggerEnter;
    bool cancelled = false;
  };
  std::vector<PendingEvent> pending;
  /// Index of the event being handed out.
  std::size_t pendingCursor = 0;

  // --- registration (RigidBody, Collider, WheelCollider) ---------------------
  void addCollider(Collider& collider);
  /// `endOverlaps`: deliver the trigger exits of its overlaps (not from a destructor).
  void removeCollider(Collider& collider, bool endOverlaps = true);
  void addBody(RigidBody& body);
  void removeBody(RigidBody& body);
  void addWheel(WheelCollider& wheel);
  void removeWheel(WheelCollider& wheel);
  /// Frees the records of components that left, once nothing can name them.
  void freeLeftRecords();

  // --- before and after each step (PhysicsSync.cpp) ---------------------------
  /// Brings Bullet up to date with the scene: who belongs to which body, shapes, poses, wheels.
  void syncFromScene();
  /// Syncs unless already done this frame with no change since.
  void ensureSynced();
  /// The wheel colliders' settings into their vehicles; needed before a step, not before a ray cast.
  void pushWheelSettings();
  /// One Bullet step with the vehicles' update before it.
  void stepWorld(btScalar step);
  /// Writes dynamic bodies' poses back to their objects; reads the wheels.
  void writeBack();
  /// Applies the body's kinematic flag, mass and damping to Bullet.
  void setKinematicFlags(BodyRecord& body);
  void applyMass(BodyRecord& body);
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

  // --- contacts (PhysicsContacts.cpp) -----------------------------------------
  /// Compares the touching pairs with the previous step's and delivers the events.
  void deliverContactEvents();
  /// Ends the overlaps of a collider that leaves the world: its trigger exits go out at once.
  void endTouches(const ColliderRecord& record);

  // --- lookups -----------------------------------------------------------------
  /// The collider hit on `object`; `childIndex` picks a body's shape.
  ColliderRecord* colliderOf(const btCollisionObject* object, int childIndex) const;
  /// The body a Bullet object belongs to (its own body, or the one a trigger rides on).
  BodyRecord* bodyOf(const btCollisionObject* object) const;
  static bool isTriggerObject(const btCollisionObject* object);
  /// Which colliders a ray cast meets.
  struct RayFilter {
    bool includeTriggers = true;
    /// A body whose colliders the ray passes through.
    const BodyRecord* skip = nullptr;
    /// When set, the ray meets only triggers and this body's colliders.
    const BodyRecord* onlyTriggersAnd = nullptr;
  };
  /// The nearest collider on the segment that `filter` lets the ray meet.
  ColliderRecord* nearestHit(const btVector3& from, const btVector3& to, const RayFilter& filter, btVector3& normal,
                             btScalar& fraction) const;
  /// The same for a segment along one of `body`'s wheels' rays, meeting only triggers and
  /// the body's colliders: tested against those near its wheels, gathered once per sync.
  ColliderRecord* nearestNearWheels(BodyRecord& body, const btVector3& from, const btVector3& to, btVector3& normal,
                                    btScalar& fraction);
  void gatherNearWheels(BodyRecord& body, VehicleRig& rig);
};

}  // namespace vm
