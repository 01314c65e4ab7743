#pragma once

// Private to the physics sources: the records that tie each physics component to
// its Bullet objects. Nothing outside src/platform/physics/*.cpp includes this file.

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"
#include "platform/physics/Collider.h"

namespace vm {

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
  BodyRecord();
  ~BodyRecord();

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

/// Sum of the transform versions of `object` and its ancestors up to, not including, `stop`.
unsigned long long chainStamp(const SceneObject& object, const SceneObject* stop = nullptr);

/// The collider hit on `object`; `childIndex` picks a body's shape. Null for one that left.
ColliderRecord* colliderOf(const btCollisionObject* object, int childIndex);
/// The body a Bullet object belongs to (its own body, or the one a trigger rides on).
BodyRecord* bodyOf(const btCollisionObject* object);
/// A trigger's object: overlaps only, no contact response.
bool isTriggerObject(const btCollisionObject* object);

}  // namespace vm
