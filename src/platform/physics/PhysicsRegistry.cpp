/*
 * Gives each collider, body and wheel that joins the world a record, and hangs on to that record
 * for a while after the component leaves. The component points to its record through record_,
 * which also tells whether it has joined. Joining mostly fills in the record and marks the
 * structure dirty; the next sync then works out roles and builds shapes. Leaving takes Bullet
 * objects out of the world at once but parks the record in a left list, where raw pointers to it
 * stay valid until freeLeftRecords.
 */
#include "platform/physics/PhysicsRegistry.h"

#include <algorithm>

#include "platform/physics/BodyProperties.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ContactTracker.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/VehicleRig.h"
#include "platform/physics/WheelCollider.h"

namespace vm {

namespace {

// The record must be in the list, because the search result is used unchecked. Erasing shifts the
// later entries down, so joining order is kept.
template <class R>
std::unique_ptr<R> takeRecord(std::vector<std::unique_ptr<R>>& list, const R* record) {
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& r) { return r.get() == record; });
  std::unique_ptr<R> owned = std::move(*it);
  list.erase(it);
  owned->alive = false;
  return owned;
}

}  // namespace

void PhysicsRegistry::addCollider(Collider& collider) {
  if (collider.record_) return;
  auto record = std::make_unique<ColliderRecord>();
  record->collider = &collider;
  record->id = nextId_++;
  collider.record_ = record.get();
  colliders_.push_back(std::move(record));
  structureDirty_ = true;
}

void PhysicsRegistry::removeCollider(Collider& collider, bool endOverlaps) {
  ColliderRecord* record = collider.record_;
  if (!record) return;
  collider.record_ = nullptr;
  leftColliders_.push_back(takeRecord(colliders_, record));
  if (record->object) world_.removeCollisionObject(record->object.get());
  // The compound still points to this shape, which lives on in the left record. The mark makes the
  // next sync rebuild the compound before left records are freed.
  if (record->role == ColliderRole::BodyPart && record->body) record->body->shapeDirty = true;
  structureDirty_ = true;
  if (endOverlaps)
    contacts_.endTouches(*record);
  else
    contacts_.forget(*record);
}

void PhysicsRegistry::addBody(RigidBody& rb) {
  if (rb.record_) return;
  auto record = std::make_unique<BodyRecord>();
  record->rb = &rb;
  record->id = nextId_++;
  record->compound = std::make_unique<btCompoundShape>();
  btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, record->compound.get());
  record->body = std::make_unique<btRigidBody>(info);
  record->body->setUserIndex(static_cast<int>(ObjectKind::Body));
  // Records live on the heap, so this pointer survives the owner moving between lists.
  record->body->setUserPointer(record.get());
  if (!rb.isKinematic()) {
    record->body->setLinearVelocity(toBt(rb.heldVelocity_));
    record->body->setAngularVelocity(toBt(rb.heldAngularVelocity_));
  }
  rb.record_ = record.get();
  setKinematicFlags(world_, *record);
  bodies_.push_back(std::move(record));
  structureDirty_ = true;
}

void PhysicsRegistry::removeBody(RigidBody& rb) {
  BodyRecord* record = rb.record_;
  if (!record) return;
  // A body that comes back starts at rest.
  rb.heldVelocity_ = {};
  rb.heldAngularVelocity_ = {};
  rb.record_ = nullptr;
  leftBodies_.push_back(takeRecord(bodies_, record));
  record->vehicle.reset();
  if (record->inWorld) world_.removeRigidBody(record->body.get());
  record->inWorld = false;
  // A wheel that left since the last sync can still be listed here; its record is parked, so the
  // pointer holds.
  for (WheelRecord* wheel : record->wheels) {
    wheel->body = nullptr;
    wheel->index = -1;
    wheel->grounded = false;
  }
  for (const auto& c : colliders_) {
    if (c->body != record) continue;
    // A former part has no collision object of its own. Unassigned differs from the roles a sync
    // hands out, so the next one builds it an object; a trigger keeps the object it has.
    if (c->role == ColliderRole::BodyPart) c->role = ColliderRole::Unassigned;
    c->body = nullptr;
  }
  // Their touches end with the next step's contacts: the colliders are still there to be named.
  structureDirty_ = true;
}

void PhysicsRegistry::addWheel(WheelCollider& wheel) {
  if (wheel.record_) return;
  auto record = std::make_unique<WheelRecord>();
  record->wheel = &wheel;
  record->id = nextId_++;
  wheel.record_ = record.get();
  wheels_.push_back(std::move(record));
  structureDirty_ = true;
}

void PhysicsRegistry::removeWheel(WheelCollider& wheel) {
  WheelRecord* record = wheel.record_;
  if (!record) return;
  wheel.record_ = nullptr;
  if (record->body) record->body->wheelsDirty = true;
  leftWheels_.push_back(takeRecord(wheels_, record));
  structureDirty_ = true;
}

// Call this after the structure is rebuilt, since compounds and wheel lists may point to left
// records until then.
void PhysicsRegistry::freeLeftRecords() {
  leftColliders_.clear();
  leftBodies_.clear();
  leftWheels_.clear();
}

// Left records need no visit: their objects went out of the world when they left. With record_
// null, a later remove call for a component returns early.
void PhysicsRegistry::leaveWorld() {
  for (auto& b : bodies_) {
    if (b->inWorld) world_.removeRigidBody(b->body.get());
    b->rb->record_ = nullptr;
  }
  for (auto& c : colliders_) {
    if (c->object) world_.removeCollisionObject(c->object.get());
    c->collider->record_ = nullptr;
  }
  for (auto& w : wheels_) w->wheel->record_ = nullptr;
}

}  // namespace vm
