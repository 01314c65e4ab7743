/*
 * Carries the scene's components, scales and poses into Bullet. A sync first assigns colliders and
 * wheels to bodies if the structure is marked dirty, then compares stored stamps with the
 * transforms to place or rebuild what changed, and assigns again if that search marked the
 * structure. A collider becomes either a child in its body's compound shape or a collision object
 * of its own. Scale is built into the shapes, so a move costs a new pose but a change of scale
 * costs a rebuild. Dirty marks carry work from the place that notices a change to the one that
 * acts on it.
 */
#include "platform/physics/SceneSync.h"

#include <algorithm>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BodyProperties.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ContactTracker.h"
#include "platform/physics/PhysicsRegistry.h"
#include "platform/physics/PhysicsShapes.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/VehicleRig.h"
#include "platform/physics/WheelCollider.h"

namespace vm {

namespace {

btTransform poseOf(const SceneObject& object, const btVector3& offset) {
  const Quat r = object.transform().rotation();
  const btQuaternion q = toBt(r);
  // The offset is rotated but not scaled, so callers pass one that already includes the object's
  // scale.
  return btTransform(q, toBt(object.transform().position()) + quatRotate(q, offset));
}

/// Room around the bounds of a trigger that rides on a car, metres, and in steps of the car's travel.
constexpr btScalar kRidingSlack = 0.25f;
constexpr btScalar kRidingSlackSteps = 4;

// Shapes that may move with a body. A mesh or plane that is no trigger stays static even beneath a
// RigidBody.
bool isSolid(ColliderShape::Kind kind) {
  return kind != ColliderShape::Kind::Mesh && kind != ColliderShape::Kind::Plane;
}

}  // namespace

// --- structure ----------------------------------------------------------------------

void SceneSync::assignStructure() {
  // Cleared first, so that a mark set during the pass survives it.
  registry_.markStructureClean();
  for (std::size_t i = 0; i < registry_.colliders().size(); ++i) {
    ColliderRecord& c = *registry_.colliders()[i];
    RigidBody* rb = c.collider->attachedRigidBody();
    BodyRecord* body = rb ? rb->record_ : nullptr;
    ColliderRole role = ColliderRole::Static;
    if (c.collider->isTrigger)
      role = ColliderRole::Trigger;
    else if (body && isSolid(c.collider->shape().kind))
      role = ColliderRole::BodyPart;
    // A static collider holds no body, whereas a trigger keeps its own: placeCollider uses it to
    // choose loose bounds.
    if (role == ColliderRole::Static) body = nullptr;

    const bool moved = role != c.role || body != c.body;
    if (!moved && !c.shapeDirty) continue;
    // The world refers to the object by plain pointer, so it has to leave the world before it is
    // destroyed.
    if (c.object) bullet_.world.removeCollisionObject(c.object.get());
    c.object.reset();
    // The body that loses a part needs a rebuild as much as the one that gains it, so a collider
    // that changes bodies marks both.
    if (c.role == ColliderRole::BodyPart && c.body) c.body->shapeDirty = true;
    c.role = role;
    c.body = body;
    if (role == ColliderRole::BodyPart) {
      body->shapeDirty = true;
      // A body part gets no object of its own; rebuildBody builds its shape and puts it in the
      // compound.
      continue;
    }
    std::string problem;
    if (!buildShape(c, c.collider->object().transform().lossyScale(), problem)) {
      engine_.log().warning("collider " + c.collider->className() + " of " + c.collider->object().name() +
                            " takes no part in physics: it " + problem);
      // With no object, the pose loop in syncFromScene passes this collider over.
      continue;
    }
    c.object = std::make_unique<btCollisionObject>();
    c.object->setCollisionShape(c.shape.get());
    c.object->setUserIndex(static_cast<int>(ObjectKind::Collider));
    c.object->setUserPointer(&c);
    int flags = c.object->getCollisionFlags();
    if (role == ColliderRole::Trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    // Unbounded shapes must be static for Bullet's broadphase.
    if (role == ColliderRole::Static || !isSolid(c.collider->shape().kind)) {
      flags |= btCollisionObject::CF_STATIC_OBJECT;
      c.object->forceActivationState(ISLAND_SLEEPING);
    } else {
      flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
      // Only triggers of bounded shape get here. They stay active because Bullet's update of the
      // bounds can skip sleeping objects.
      c.object->forceActivationState(DISABLE_DEACTIVATION);
    }
    c.object->setCollisionFlags(flags);
    // The object has no broadphase handle yet, so this sets just its pose and stamp; adding it to
    // the world then computes bounds from that pose.
    placeCollider(c);
    bullet_.world.addCollisionObject(c.object.get());
  }

  for (const auto& w : registry_.wheels()) {
    RigidBody* rb = w->wheel->attachedRigidBody();
    BodyRecord* body = rb ? rb->record_ : nullptr;
    if (body == w->body) continue;
    if (w->body) w->body->wheelsDirty = true;
    w->body = body;
    if (body) body->wheelsDirty = true;
  }

  // Bodies come last because the loops above set the marks read here.
  for (const auto& b : registry_.bodies()) {
    if (!b->inWorld || b->shapeDirty) rebuildBody(*b);
    if (b->wheelsDirty) rebuildVehicle(*b);
  }
}

void SceneSync::rebuildBody(BodyRecord& b) {
  RigidBody& rb = *b.rb;
  SceneObject& object = rb.object();
  const Vec3 scale = object.transform().lossyScale();

  b.parts.clear();
  for (const auto& c : registry_.colliders())
    if (c->role == ColliderRole::BodyPart && c->body == &b) b.parts.push_back(c.get());

  Vec3 weighted;
  float volume = 0;
  for (ColliderRecord* part : b.parts) {
    const Transform& t = part->collider->object().transform();
    std::string problem;
    // Parts skipped buildShape in assignStructure, so a new, changed or rescaled one gets its
    // shape here.
    if (part->shapeDirty || !part->shape || part->builtScale != t.lossyScale())
      buildShape(*part, t.lossyScale(), problem);
    const ColliderShape shape = part->collider->shape();
    // The floor keeps the sum above zero even when each part is flat. Volumes 1 and 3 centred at x
    // 0 and 4 put the centre at 12 / 4 = 3.
    const float v = std::max(shapeVolume(shape, absScale(t.lossyScale())), 1e-6f);
    weighted += t.transformPoint(shape.center) * v;
    volume += v;
  }
  const Vec3 comLocal = rb.comSet_   ? rb.com_
                        : volume > 0 ? object.transform().inverseTransformPoint(weighted / volume)
                                     : Vec3::zero();
  // Stored with the scale applied, as poseOf expects; RigidBody::centerOfMass divides it out
  // again.
  b.comOffset = toBt(comLocal.scaled(scale));
  const btTransform frame = poseOf(object, b.comOffset);
  const btTransform toFrame = frame.inverse();

  auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.parts.size()));
  for (std::size_t i = 0; i < b.parts.size(); ++i) {
    ColliderRecord& part = *b.parts[i];
    const SceneObject& partObject = part.collider->object();
    // Bullet turns a body about its own origin, so that origin is the centre of mass and the
    // children are placed relative to it.
    compound->addChildShape(toFrame * poseOf(partObject, part.offset), part.shape.get());
    part.childIndex = static_cast<int>(i);
    // syncFromScene makes the same call with the same root, and a difference there rebuilds the
    // body.
    part.poseStamp = chainStamp(partObject, &object);
  }

  // The body leaves the world while its shape and mass change. The old compound is freed only once
  // the body points at the new one.
  if (b.inWorld) bullet_.world.removeRigidBody(b.body.get());
  b.body->setCollisionShape(compound.get());
  b.compound = std::move(compound);
  applyMass(b);
  b.body->setWorldTransform(frame);
  b.body->setInterpolationWorldTransform(frame);
  b.builtScale = scale;
  b.poseStamp = chainStamp(object);
  b.shapeDirty = false;
  bullet_.world.addRigidBody(b.body.get());
  // Forces and velocities set from code do not wake a sleeping Bullet body, so it is not allowed
  // to fall asleep.
  b.body->forceActivationState(DISABLE_DEACTIVATION);
  b.inWorld = true;
}

void SceneSync::rebuildVehicle(BodyRecord& b) {
  b.vehicle.reset();
  b.wheels.clear();
  for (const auto& w : registry_.wheels())
    if (w->body == &b) {
      // The index is the wheel's position in this body's list, which follows registry order.
      w->index = static_cast<int>(b.wheels.size());
      b.wheels.push_back(w.get());
    }
  b.wheelsDirty = false;
  // Without wheels the rig stays null, and nearestNearWheels falls back to a cast through the
  // whole world.
  if (b.wheels.empty()) return;
  b.vehicle = std::make_unique<VehicleRig>(rays_, b);
}

// --- poses ---------------------------------------------------------------------------

void SceneSync::placeBody(BodyRecord& b) {
  const SceneObject& object = b.rb->object();
  const btTransform frame = poseOf(object, b.comOffset);
  b.body->setWorldTransform(frame);
  // A kinematic body moved by code pushes with the speed of the move; a teleported dynamic one does not.
  if (!b.rb->isKinematic()) b.body->setInterpolationWorldTransform(frame);
  // Refreshed at once, so a ray cast before the next step finds the body at its new place.
  bullet_.world.updateSingleAabb(b.body.get());
  b.poseStamp = chainStamp(object);
}

void SceneSync::placeCollider(ColliderRecord& c) {
  const SceneObject& object = c.collider->object();
  c.object->setWorldTransform(poseOf(object, c.offset));
  if (c.object->getBroadphaseHandle()) {
    if (c.role == ColliderRole::Trigger && c.body && c.body->inWorld)
      placeRidingBounds(c);
    else
      bullet_.world.updateSingleAabb(c.object.get());
  }
  c.poseStamp = chainStamp(object);
}

void SceneSync::placeRidingBounds(ColliderRecord& c) {
  // A trigger that rides on a car moves every step; with bounds as tight as Bullet's
  // it would leave them, and be taken out of the broadphase tree and put back, every
  // step. Its tree bounds are kept loose, room for a few steps of the car's travel:
  // the overlaps themselves are still tested against its exact shape.
  btVector3 low, high;
  c.object->getCollisionShape()->getAabb(c.object->getWorldTransform(), low, high);
  // The same margin that Bullet adds in its own bounds update.
  const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
  low -= threshold;
  high += threshold;
  auto* proxy = static_cast<btDbvtProxy*>(c.object->getBroadphaseHandle());
  // Inside its tree bounds the tree stays as it is; Bullet's own bounds update in the step
  // (the trigger is active) refreshes the rest.
  if (proxy->leaf && proxy->leaf->volume.Contain(btDbvtVolume::FromMM(low, high))) return;
  const btScalar travel = c.body->body->getLinearVelocity().length() * static_cast<btScalar>(stepSeconds_);
  // At 50 m/s and steps of 0.02 s the travel is 1 m, so the slack is 0.25 + 4 * 1 = 4.25 m on each
  // side.
  const btScalar slack = kRidingSlack + kRidingSlackSteps * travel;
  const btVector3 room(slack, slack, slack);
  bullet_.broadphase.setAabb(proxy, low - room, high + room, &bullet_.dispatcher);
}

void SceneSync::syncFromScene() {
  ++syncCount_;
  // Runs before the pose checks, so that they work on records whose roles and bodies are current.
  if (registry_.structureDirty()) assignStructure();
  for (std::size_t i = 0; i < registry_.bodies().size(); ++i) {
    BodyRecord& b = *registry_.bodies()[i];
    const SceneObject& object = b.rb->object();
    bool rebuild = false;
    if (chainStamp(object) != b.poseStamp) {
      // A changed stamp with the same scale is a plain move, which needs no new shape.
      if (object.transform().lossyScale() != b.builtScale)
        rebuild = true;
      else
        placeBody(b);
    }
    // A part that shifted within its body changes the compound and perhaps the centre of mass, so
    // one is enough to rebuild.
    for (std::size_t p = 0; p < b.parts.size() && !rebuild; ++p)
      rebuild = chainStamp(b.parts[p]->collider->object(), &object) != b.parts[p]->poseStamp;
    if (rebuild)
      rebuildBody(b);
    else if (b.rb->mass != b.appliedMass || b.rb->drag != b.appliedDrag || b.rb->angularDrag != b.appliedAngularDrag)
      applyMass(b);
  }
  for (const auto& c : registry_.colliders()) {
    // isTrigger is a plain field that reports no change, so it is compared with the role given
    // earlier.
    if ((c->role == ColliderRole::Trigger) != c->collider->isTrigger) registry_.markStructureDirty();
    if (!c->object) continue;
    const SceneObject& object = c->collider->object();
    if (chainStamp(object) == c->poseStamp) continue;
    if (object.transform().lossyScale() != c->builtScale) {
      c->shapeDirty = true;
      registry_.markStructureDirty();
    } else {
      placeCollider(*c);
    }
  }
  // Handles what the loop above marked within this same sync, rather than leaving it for the next.
  if (registry_.structureDirty()) assignStructure();
  // A ray cast from an event handler can sync too, so records that left are not freed while events
  // are being delivered.
  if (!contacts_.delivering()) registry_.freeLeftRecords();
}

void SceneSync::ensureSynced() {
  const std::uint64_t frame = engine_.time().frameCount();
  // After a sync in frame 12, further casts in that frame return here unless the structure was
  // marked; frame 13 syncs again.
  if (!registry_.structureDirty() && syncedFrame_ == frame) return;
  syncFromScene();
  syncedFrame_ = frame;
}

}  // namespace vm
