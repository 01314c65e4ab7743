// Components joining and leaving the world. Bullet objects are built later, by
// the next sync; leaving records are kept until then so that events already
// collected can still tell they are gone.

#include <algorithm>

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"

namespace vm {

namespace {

template <class R>
std::unique_ptr<R> takeRecord(std::vector<std::unique_ptr<R>>& list, const R* record) {
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& r) { return r.get() == record; });
  std::unique_ptr<R> owned = std::move(*it);
  list.erase(it);
  owned->alive = false;
  return owned;
}

}  // namespace

void PhysicsWorld::Impl::addCollider(Collider& collider) {
  if (collider.record_) return;
  auto record = std::make_unique<ColliderRecord>();
  record->collider = &collider;
  record->id = nextId++;
  collider.record_ = record.get();
  colliders.push_back(std::move(record));
  structureDirty = true;
}

void PhysicsWorld::Impl::removeCollider(Collider& collider, bool endOverlaps) {
  ColliderRecord* record = collider.record_;
  if (!record) return;
  collider.record_ = nullptr;
  leftColliders.push_back(takeRecord(colliders, record));
  if (record->object) world.removeCollisionObject(record->object.get());
  if (record->role == ColliderRole::BodyPart && record->body) record->body->shapeDirty = true;
  structureDirty = true;
  if (endOverlaps) {
    endTouches(*record);
  } else {
    std::erase_if(touching, [&](const Touch& t) { return t.a == record || t.b == record; });
  }
}

void PhysicsWorld::Impl::addBody(RigidBody& rb) {
  if (rb.record_) return;
  auto record = std::make_unique<BodyRecord>();
  record->rb = &rb;
  record->id = nextId++;
  record->compound = std::make_unique<btCompoundShape>();
  btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, record->compound.get());
  record->body = std::make_unique<btRigidBody>(info);
  record->body->setUserIndex(static_cast<int>(ObjectKind::Body));
  record->body->setUserPointer(record.get());
  if (!rb.kinematic_) {
    record->body->setLinearVelocity(toBt(rb.heldVelocity_));
    record->body->setAngularVelocity(toBt(rb.heldAngularVelocity_));
  }
  rb.record_ = record.get();
  setKinematicFlags(*record);
  bodies.push_back(std::move(record));
  structureDirty = true;
}

void PhysicsWorld::Impl::removeBody(RigidBody& rb) {
  BodyRecord* record = rb.record_;
  if (!record) return;
  // A body that comes back starts at rest.
  rb.heldVelocity_ = {};
  rb.heldAngularVelocity_ = {};
  rb.record_ = nullptr;
  leftBodies.push_back(takeRecord(bodies, record));
  record->vehicle.reset();
  if (record->inWorld) world.removeRigidBody(record->body.get());
  record->inWorld = false;
  for (WheelRecord* wheel : record->wheels) {
    wheel->body = nullptr;
    wheel->index = -1;
    wheel->grounded = false;
  }
  for (const auto& c : colliders) {
    if (c->body != record) continue;
    if (c->role == ColliderRole::BodyPart) c->role = ColliderRole::Unassigned;
    c->body = nullptr;
  }
  // Their touches end with the next step's contacts: the colliders are still there to be named.
  structureDirty = true;
}

void PhysicsWorld::Impl::addWheel(WheelCollider& wheel) {
  if (wheel.record_) return;
  auto record = std::make_unique<WheelRecord>();
  record->wheel = &wheel;
  record->id = nextId++;
  wheel.record_ = record.get();
  wheels.push_back(std::move(record));
  structureDirty = true;
}

void PhysicsWorld::Impl::removeWheel(WheelCollider& wheel) {
  WheelRecord* record = wheel.record_;
  if (!record) return;
  wheel.record_ = nullptr;
  if (record->body) record->body->wheelsDirty = true;
  leftWheels.push_back(takeRecord(wheels, record));
  structureDirty = true;
}

void PhysicsWorld::Impl::freeLeftRecords() {
  leftColliders.clear();
  leftBodies.clear();
  leftWheels.clear();
}

}  // namespace vm
