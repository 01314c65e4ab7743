/*
 * Turns elapsed time into fixed physics steps and runs each one in a set order: scene changes go
 * in, Bullet steps, poses come back, then contact events go out. Impl wires the parts together and
 * installs the filter that decides which pairs the broadphase keeps. Ray casts and gravity are
 * passed straight on to it.
 */
#include "platform/physics/PhysicsWorld.h"

#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsInternal.h"

namespace vm {

namespace {

/// Which pairs the broadphase keeps: colliders of one body never meet, static
/// never meets static, and a pair without a trigger needs a dynamic body.
class PairFilter final : public btOverlapFilterCallback {
 public:
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
    const BodyRecord* b0 = bodyOf(o0);
    const BodyRecord* b1 = bodyOf(o1);
    // Static colliders and triggers that ride on nothing both have a null body, so pairs among
    // them end here as well. Testing this before the trigger rule keeps a riding trigger from
    // reporting its own body.
    if (b0 == b1) return false;  // one body, or static against static
    if (isTriggerObject(o0) || isTriggerObject(o1)) return true;
    const bool dynamic0 = b0 && !b0->body->isStaticOrKinematicObject();
    const bool dynamic1 = b1 && !b1->body->isStaticOrKinematicObject();
    return dynamic0 || dynamic1;
  }
};

}  // namespace

// rays and sync take references to each other, so the one constructed first must only store its
// reference, not call through it.
PhysicsWorld::Impl::Impl(Engine& engine, double stepSeconds)
    : rays(world, broadphase, sync),
      sync(engine, {world, broadphase, dispatcher}, registry, contacts, rays, stepSeconds),
      stepper(world, registry, stepSeconds) {
  pairFilter = std::make_unique<PairFilter>();
  world.getPairCache()->setOverlapFilterCallback(pairFilter.get());
  world.setGravity({0, -9.81f, 0});
  // Static colliders sleep and get their bounds updated when moved, not every step.
  world.setForceUpdateAllAabbs(false);
}

// Objects leave while the world still exists. The pair cache holds a plain pointer to the filter,
// so it is cleared before the filter is destroyed.
PhysicsWorld::Impl::~Impl() {
  registry.leaveWorld();
  world.getPairCache()->setOverlapFilterCallback(nullptr);
}

// --- PhysicsWorld ------------------------------------------------------------------

bool RaycastHit::isTrigger() const { return collider && collider->isTrigger; }

PhysicsWorld::PhysicsWorld(Engine& engine, double fixedStep)
    : engine_(engine), fixedStep_(fixedStep), impl_(std::make_unique<Impl>(engine, fixedStep)) {}

PhysicsWorld::~PhysicsWorld() = default;

// The step must be positive for the loop to end. With 0.02 s steps, 0.05 s runs two and carries
// 0.01 s over. A call made from an event handler is ignored and its time is not added.
void PhysicsWorld::advance(double scaledSeconds) {
  if (stepping_) return;
  pending_ += scaledSeconds;
  // A little slack keeps 0.02 s steps from slipping a frame on float sums.
  while (pending_ + 1e-9 >= fixedStep_) {
    pending_ -= fixedStep_;
    runStep();
  }
}

// Leaves the pending time alone, so this step comes on top of those advance runs.
void PhysicsWorld::stepOnce() {
  if (!stepping_) runStep();
}

// Write-back comes before the events so that handlers see the new poses. stepping_ stays set
// during delivery, which stops a handler from starting a nested step.
void PhysicsWorld::runStep() {
  Impl& w = *impl_;
  stepping_ = true;
  w.sync.syncFromScene();
  w.stepper.pushWheelSettings();
  w.stepper.stepWorld(static_cast<btScalar>(fixedStep_));
  ++steps_;
  w.stepper.writeBack();
  w.sync.syncedAt(engine_.time().frameCount());
  w.contacts.deliverEvents(w.dispatcher);
  stepping_ = false;
}

// Scene edits are not read, poses are not written back, no events go out and the step is not
// counted.
void PhysicsWorld::stepBulletOnly() { impl_->stepper.stepWorld(static_cast<btScalar>(fixedStep_)); }

Vec3 PhysicsWorld::gravity() const { return fromBt(impl_->world.getGravity()); }

void PhysicsWorld::setGravity(Vec3 gravity) { impl_->world.setGravity(toBt(gravity)); }

// Components that left are not counted, even while their records are still parked.
PhysicsWorld::Counts PhysicsWorld::counts() const {
  const PhysicsRegistry& r = impl_->registry;
  return {r.colliders().size(), r.bodies().size(), r.wheels().size()};
}

bool PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
                           bool includeTriggers) const {
  return impl_->rays.raycast(origin, direction, maxDistance, hit, includeTriggers);
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(Vec3 origin, Vec3 direction, float maxDistance) const {
  return impl_->rays.raycastAll(origin, direction, maxDistance);
}

}  // namespace vm
