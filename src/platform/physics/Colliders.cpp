// The concrete collider shapes: their fields as the physics reads them.

#include "platform/core/Describe.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PlaneCollider.h"
#include "platform/physics/SphereCollider.h"

namespace vm {

namespace {

template <class T>
void describeTrigger(Describe<T>& d) {
  // The member is declared in Collider, so its address has type bool Collider::*. The cast makes
  // it a member pointer of T, the class being described.
  d.field("isTrigger", static_cast<bool T::*>(&Collider::isTrigger));
}

}  // namespace

VM_DEFINE_COMPONENT(BoxCollider)
VM_DEFINE_COMPONENT(SphereCollider)
VM_DEFINE_COMPONENT(CapsuleCollider)
VM_DEFINE_COMPONENT(MeshCollider)
VM_DEFINE_COMPONENT(PlaneCollider)

void BoxCollider::describe(Describe<BoxCollider>& d) {
  describeTrigger(d);
  d.field("center", &BoxCollider::center).field("size", &BoxCollider::size);
}

// Hands out copies: later edits to center or size do not reach a shape already returned, and
// shapeChanged has to mark the record for a rebuild.
ColliderShape BoxCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Box;
  s.center = center;
  s.size = size;
  return s;
}

void SphereCollider::describe(Describe<SphereCollider>& d) {
  describeTrigger(d);
  d.field("center", &SphereCollider::center).field("radius", &SphereCollider::radius);
}

ColliderShape SphereCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Sphere;
  s.center = center;
  s.radius = radius;
  return s;
}

void CapsuleCollider::describe(Describe<CapsuleCollider>& d) {
  describeTrigger(d);
  d.field("center", &CapsuleCollider::center)
      .field("radius", &CapsuleCollider::radius)
      .field("height", &CapsuleCollider::height)
      .field("direction", &CapsuleCollider::direction);
}

ColliderShape CapsuleCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Capsule;
  s.center = center;
  s.radius = radius;
  // Passed on as set, caps included: with the defaults, height 2 and radius 0.5, the straight part
  // between the caps is 2 - 2 * 0.5 = 1 long.
  s.height = height;
  s.direction = direction;
  return s;
}

void MeshCollider::describe(Describe<MeshCollider>& d) {
  describeTrigger(d);
  // Only the counts are described, each worked out from the lists when asked for. The triangle
  // count is a whole-number division, so 7 indices count as 2 triangles.
  d.property("vertexCount", [](const MeshCollider& m) {
     return static_cast<int>(m.vertices.size());
   }).property("triangleCount", [](const MeshCollider& m) { return static_cast<int>(m.indices.size() / 3); });
}

ColliderShape MeshCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Mesh;
  // Borrowed, not copied: the returned shape is usable only while this collider lives, and it sees
  // later edits to the lists. The center stays at zero, since a mesh has no offset field.
  s.vertices = &vertices;
  s.indices = &indices;
  return s;
}

void PlaneCollider::describe(Describe<PlaneCollider>& d) { describeTrigger(d); }

// A plane has no fields of its own to copy, so the kind is all that is set and the rest keeps its
// defaults.
ColliderShape PlaneCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Plane;
  return s;
}

}  // namespace vm
