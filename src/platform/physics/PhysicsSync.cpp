// Keeping Bullet in step with the scene: before each step the structure (which
// collider belongs to which body), shapes, teleports and wheel settings go in;
// after it the dynamic bodies' poses come back out.
//
// A moved object is noticed by its transform's change counter: each record keeps
// the sum of the versions of the transforms that place it (chainStamp). Poses
// written back by the physics update the stamp, so only moves made by code read
// as teleports.

#include <cmath>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/PhysicsShapes.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"

namespace vm {

namespace {

btTransform poseOf(const SceneObject& object, const btVector3& offset) {
  const Quat r = object.transform().rotation();
  const btQuaternion q = toBt(r);
  return btTransform(q, toBt(object.transform().position()) + quatRotate(q, offset));
}

/// Unity-style damping per second (v' = v / (1 + d dt)) as Bullet's per-second fraction.
btScalar bulletDamping(float perSecond) { return std::clamp(1.0f - std::exp(-std::max(perSecond, 0.0f)), 0.0f, 1.0f); }

/// Room around the bounds of a trigger that rides on a car, metres, and in steps of the car's travel.
constexpr btScalar kRidingSlack = 0.25f;
constexpr btScalar kRidingSlackSteps = 4;

bool isSolid(ColliderShape::Kind kind) {
  return kind != ColliderShape::Kind::Mesh && kind != ColliderShape::Kind::Plane;
}

}  // namespace

// --- structure ----------------------------------------------------------------------

void PhysicsWorld::Impl::assignStructure() {
  structureDirty = false;
  for (std::size_t i = 0; i < colliders.size(); ++i) {
    ColliderRecord& c = *colliders[i];
    RigidBody* rb = c.collider->attachedRigidBody();
    BodyRecord* body = rb ? rb->record_ : nullptr;
    ColliderRole role = ColliderRole::Static;
    if (c.collider->isTrigger)
      role = ColliderRole::Trigger;
    else if (body && isSolid(c.collider->shape().kind))
      role = ColliderRole::BodyPart;
    if (role == ColliderRole::Static) body = nullptr;

    const bool moved = role != c.role || body != c.body;
    if (!moved && !c.shapeDirty) continue;
    if (c.object) world.removeCollisionObject(c.object.get());
    c.object.reset();
    if (c.role == ColliderRole::BodyPart && c.body) c.body->shapeDirty = true;
    c.role = role;
    c.body = body;
    if (role == ColliderRole::BodyPart) {
      body->shapeDirty = true;
      continue;
    }
    std::string problem;
    if (!buildShape(c, c.collider->object().transform().lossyScale(), problem)) {
      engine.log().warning("collider " + c.collider->className() + " of " + c.collider->object().name() +
                           " takes no part in physics: it " + problem);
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
      c.object->forceActivationState(DISABLE_DEACTIVATION);
    }
    c.object->setCollisionFlags(flags);
    placeCollider(c);
    world.addCollisionObject(c.object.get());
  }

  for (const auto& w : wheels) {
    RigidBody* rb = w->wheel->attachedRigidBody();
    BodyRecord* body = rb ? rb->record_ : nullptr;
    if (body == w->body) continue;
    if (w->body) w->body->wheelsDirty = true;
    w->body = body;
    if (body) body->wheelsDirty = true;
  }

  for (const auto& b : bodies) {
    if (!b->inWorld || b->shapeDirty) rebuildBody(*b);
    if (b->wheelsDirty) rebuildVehicle(*b);
  }
}

void PhysicsWorld::Impl::rebuildBody(BodyRecord& b) {
  RigidBody& rb = *b.rb;
  SceneObject& object = rb.object();
  const Vec3 scale = object.transform().lossyScale();

  b.parts.clear();
  for (const auto& c : colliders)
    if (c->role == ColliderRole::BodyPart && c->body == &b) b.parts.push_back(c.get());

  Vec3 weighted;
  float volume = 0;
  for (ColliderRecord* part : b.parts) {
    const Transform& t = part->collider->object().transform();
    std::string problem;
    if (part->shapeDirty || !part->shape || part->builtScale != t.lossyScale())
      buildShape(*part, t.lossyScale(), problem);
    const ColliderShape shape = part->collider->shape();
    const float v = std::max(shapeVolume(shape, absScale(t.lossyScale())), 1e-6f);
    weighted += t.transformPoint(shape.center) * v;
    volume += v;
  }
  const Vec3 comLocal = rb.comSet_   ? rb.com_
                        : volume > 0 ? object.transform().inverseTransformPoint(weighted / volume)
                                     : Vec3::zero();
  b.comOffset = toBt(comLocal.scaled(scale));
  const btTransform frame = poseOf(object, b.comOffset);
  const btTransform toFrame = frame.inverse();

  auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.parts.size()));
  for (std::size_t i = 0; i < b.parts.size(); ++i) {
    ColliderRecord& part = *b.parts[i];
    const SceneObject& partObject = part.collider->object();
    compound->addChildShape(toFrame * poseOf(partObject, part.offset), part.shape.get());
    part.childIndex = static_cast<int>(i);
    part.poseStamp = chainStamp(partObject, &object);
  }

  if (b.inWorld) world.removeRigidBody(b.body.get());
  b.body->setCollisionShape(compound.get());
  b.compound = std::move(compound);
  applyMass(b);
  b.body->setWorldTransform(frame);
  b.body->setInterpolationWorldTransform(frame);
  b.builtScale = scale;
  b.poseStamp = chainStamp(object);
  b.shapeDirty = false;
  world.addRigidBody(b.body.get());
  b.body->forceActivationState(DISABLE_DEACTIVATION);
  b.inWorld = true;
}

void PhysicsWorld::Impl::rebuildVehicle(BodyRecord& b) {
  b.vehicle.reset();
  b.wheels.clear();
  for (const auto& w : wheels)
    if (w->body == &b) {
      w->index = static_cast<int>(b.wheels.size());
      b.wheels.push_back(w.get());
    }
  b.wheelsDirty = false;
  if (b.wheels.empty()) return;
  b.vehicle = std::make_unique<VehicleRig>(*this, b);
}

// --- per step ---------------------------------------------------------------------------

void PhysicsWorld::Impl::setKinematicFlags(BodyRecord& b) {
  const bool wasInWorld = b.inWorld;
  if (wasInWorld) world.removeRigidBody(b.body.get());
  int flags = b.body->getCollisionFlags();
  if (b.rb->kinematic_)
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  else
    flags &= ~btCollisionObject::CF_KINEMATIC_OBJECT;
  b.body->setCollisionFlags(flags);
  applyMass(b);
  if (b.rb->kinematic_) {
    b.body->setLinearVelocity({0, 0, 0});
    b.body->setAngularVelocity({0, 0, 0});
    // Its pose is code's from now on: the next step reads it.
    b.poseStamp = ~0ull;
  }
  if (wasInWorld) {
    world.addRigidBody(b.body.get());
    b.body->forceActivationState(DISABLE_DEACTIVATION);
  }
}

void PhysicsWorld::Impl::applyMass(BodyRecord& b) {
  const RigidBody& rb = *b.rb;
  if (rb.kinematic_) {
    b.body->setMassProps(0, {0, 0, 0});
    // Bullet marks massless bodies static; a kinematic one must stay movable.
    b.body->setCollisionFlags(b.body->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT);
  } else {
    const btScalar mass = std::max(rb.mass, 1e-4f);
    btVector3 inertia(0.1f * mass, 0.1f * mass, 0.1f * mass);
    if (b.compound->getNumChildShapes() > 0) b.compound->calculateLocalInertia(mass, inertia);
    b.body->setMassProps(mass, inertia);
  }
  b.body->updateInertiaTensor();
  b.body->setDamping(bulletDamping(rb.drag), bulletDamping(rb.angularDrag));
  b.appliedMass = rb.mass;
  b.appliedDrag = rb.drag;
  b.appliedAngularDrag = rb.angularDrag;
}

void PhysicsWorld::Impl::placeBody(BodyRecord& b) {
  const SceneObject& object = b.rb->object();
  const btTransform frame = poseOf(object, b.comOffset);
  b.body->setWorldTransform(frame);
  // A kinematic body moved by code pushes with the speed of the move; a teleported dynamic one does not.
  if (!b.rb->kinematic_) b.body->setInterpolationWorldTransform(frame);
  world.updateSingleAabb(b.body.get());
  b.poseStamp = chainStamp(object);
}

void PhysicsWorld::Impl::placeCollider(ColliderRecord& c) {
  const SceneObject& object = c.collider->object();
  c.object->setWorldTransform(poseOf(object, c.offset));
  if (c.object->getBroadphaseHandle()) {
    if (c.role == ColliderRole::Trigger && c.body && c.body->inWorld)
      placeRidingBounds(c);
    else
      world.updateSingleAabb(c.object.get());
  }
  c.poseStamp = chainStamp(object);
}

void PhysicsWorld::Impl::placeRidingBounds(ColliderRecord& c) {
  // A trigger that rides on a car moves every step; with bounds as tight as Bullet's
  // it would leave them, and be taken out of the broadphase tree and put back, every
  // step. Its tree bounds are kept loose, room for a few steps of the car's travel:
  // the overlaps themselves are still tested against its exact shape.
  btVector3 low, high;
  c.object->getCollisionShape()->getAabb(c.object->getWorldTransform(), low, high);
  const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
  low -= threshold;
  high += threshold;
  auto* proxy = static_cast<btDbvtProxy*>(c.object->getBroadphaseHandle());
  // Inside its tree bounds the tree stays as it is; Bullet's own bounds update in the step
  // (the trigger is active) refreshes the rest.
  if (proxy->leaf && proxy->leaf->volume.Contain(btDbvtVolume::FromMM(low, high))) return;
  const btScalar travel = c.body->body->getLinearVelocity().length() * static_cast<btScalar>(stepSeconds);
  const btScalar slack = kRidingSlack + kRidingSlackSteps * travel;
  const btVector3 room(slack, slack, slack);
  broadphase.setAabb(proxy, low - room, high + room, &dispatcher);
}

void PhysicsWorld::Impl::syncFromScene() {
  ++syncCount;
  if (structureDirty) assignStructure();
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    BodyRecord& b = *bodies[i];
    const SceneObject& object = b.rb->object();
    bool rebuild = false;
    if (chainStamp(object) != b.poseStamp) {
      if (object.transform().lossyScale() != b.builtScale)
        rebuild = true;
      else
        placeBody(b);
    }
    for (std::size_t p = 0; p < b.parts.size() && !rebuild; ++p)
      rebuild = chainStamp(b.parts[p]->collider->object(), &object) != b.parts[p]->poseStamp;
    if (rebuild)
      rebuildBody(b);
    else if (b.rb->mass != b.appliedMass || b.rb->drag != b.appliedDrag || b.rb->angularDrag != b.appliedAngularDrag)
      applyMass(b);
  }
  for (const auto& c : colliders) {
    if ((c->role == ColliderRole::Trigger) != c->collider->isTrigger) structureDirty = true;
    if (!c->object) continue;
    const SceneObject& object = c->collider->object();
    if (chainStamp(object) == c->poseStamp) continue;
    if (object.transform().lossyScale() != c->builtScale) {
      c->shapeDirty = true;
      structureDirty = true;
    } else {
      placeCollider(*c);
    }
  }
  if (structureDirty) assignStructure();
  if (!delivering) freeLeftRecords();
}

void PhysicsWorld::Impl::ensureSynced() {
  const std::uint64_t frame = engine.time().frameCount();
  if (!structureDirty && syncedFrame == frame) return;
  syncFromScene();
  syncedFrame = frame;
}

void PhysicsWorld::Impl::pushWheelSettings() {
  for (const auto& b : bodies)
    if (b->vehicle) b->vehicle->pushWheelSettings(stepSeconds);
}

void PhysicsWorld::Impl::stepWorld(btScalar step) {
  for (const auto& b : bodies)
    if (b->vehicle && b->inWorld) b->vehicle->update(step);
  world.stepSimulation(step, 0);
  // Ray casts until the next step see the bodies where the step left them.
  world.updateAabbs();
}

void PhysicsWorld::Impl::writeBack() {
  for (const auto& b : bodies) {
    if (!b->inWorld) continue;
    if (!b->rb->kinematic_) {
      const btTransform& t = b->body->getWorldTransform();
      const Quat rotation = fromBt(t.getRotation());
      const Vec3 position = fromBt(t.getOrigin()) - rotation.rotate(fromBt(b->comOffset));
      SceneObject& object = b->rb->object();
      object.transform().setPositionAndRotation(position, rotation);
      b->poseStamp = chainStamp(object);
    }
    if (b->vehicle) b->vehicle->readWheels();
  }
}

}  // namespace vm
