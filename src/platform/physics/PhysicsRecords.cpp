/*
 * Finds the records behind Bullet's collision objects and sums transform versions along a parent
 * chain. An object's user index says which record type its user pointer holds, so the two must be
 * set together: a mismatch would make the casts here wrong.
 */
#include "platform/physics/PhysicsRecords.h"

#include "platform/core/SceneObject.h"
#include "platform/physics/VehicleRig.h"

namespace vm {

// Out of line: the vehicle rig is complete only here.
BodyRecord::BodyRecord() = default;
BodyRecord::~BodyRecord() = default;

unsigned long long chainStamp(const SceneObject& object, const SceneObject* stop) {
  unsigned long long stamp = 0;
  // The stop object itself is not counted, and a null stop sums up to the root: versions 4 and 2
  // below the stop give 6.
  for (const SceneObject* o = &object; o && o != stop; o = o->parent()) stamp += o->transform().version();
  return stamp;
}

bool isTriggerObject(const btCollisionObject* object) {
  return (object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
}

BodyRecord* bodyOf(const btCollisionObject* object) {
  switch (static_cast<ObjectKind>(object->getUserIndex())) {
    case ObjectKind::Body:
      return static_cast<BodyRecord*>(object->getUserPointer());
    case ObjectKind::Collider:
      // Null when the collider's record names no body.
      return static_cast<ColliderRecord*>(object->getUserPointer())->body;
    case ObjectKind::None:
      break;
  }
  return nullptr;
}

ColliderRecord* colliderOf(const btCollisionObject* object, int childIndex) {
  ColliderRecord* found = nullptr;
  switch (static_cast<ObjectKind>(object->getUserIndex())) {
    case ObjectKind::Body: {
      const auto* body = static_cast<const BodyRecord*>(object->getUserPointer());
      // The child index is used directly as an index into parts, so parts must keep the order of
      // the compound's child shapes. An index out of range, such as -1, is still clear when the
      // body has a single part.
      if (childIndex >= 0 && childIndex < static_cast<int>(body->parts.size()))
        found = body->parts[childIndex];
      else if (body->parts.size() == 1)
        found = body->parts.front();
      break;
    }
    case ObjectKind::Collider:
      found = static_cast<ColliderRecord*>(object->getUserPointer());
      break;
    case ObjectKind::None:
      break;
  }
  // A collider that has left may still have its record, but callers get null for it.
  return found && found->alive ? found : nullptr;
}

}  // namespace vm
