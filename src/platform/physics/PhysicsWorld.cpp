#include "platform/physics/PhysicsWorld.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"

namespace vm {

namespace {

/// Which pairs the broadphase keeps: colliders of one body never meet, static
/// never meets static, and a pair without a trigger needs a dynamic body.
class PairFilter final : public btOverlapFilterCallback {
 public:
  explicit PairFilter(const PhysicsWorld::Impl& impl) : impl_(impl) {}

  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
    const BodyRecord* b0 = impl_.bodyOf(o0);
    const BodyRecord* b1 = impl_.bodyOf(o1);
    if (b0 == b1) return false;  // one body, or static against static
    if (PhysicsWorld::Impl::isTriggerObject(o0) || PhysicsWorld::Impl::isTriggerObject(o1)) return true;
    const bool dynamic0 = b0 && !b0->body->isStaticOrKinematicObject();
    const bool dynamic1 = b1 && !b1->body->isStaticOrKinematicObject();
    return dynamic0 || dynamic1;
  }

 private:
  const PhysicsWorld::Impl& impl_;
};

}  // namespace

unsigned long long chainStamp(const SceneObject& object, const SceneObject* stop) {
  unsigned long long stamp = 0;
  for (const SceneObject* o = &object; o && o != stop; o = o->parent()) stamp += o->transform().version();
  return stamp;
}

PhysicsWorld::Impl::Impl(Engine& e) : engine(e) {
  pairFilter = std::make_unique<PairFilter>(*this);
  world.getPairCache()->setOverlapFilterCallback(pairFilter.get());
  world.setGravity({0, -9.81f, 0});
  // Static colliders sleep and get their bounds updated when moved, not every step.
  world.setForceUpdateAllAabbs(false);
}

PhysicsWorld::Impl::~Impl() {
  for (auto& b : bodies) {
    if (b->inWorld) world.removeRigidBody(b->body.get());
    b->rb->record_ = nullptr;
  }
  for (auto& c : colliders) {
    if (c->object) world.removeCollisionObject(c->object.get());
    c->collider->record_ = nullptr;
  }
  for (auto& w : wheels) w->wheel->record_ = nullptr;
  world.getPairCache()->setOverlapFilterCallback(nullptr);
}

bool PhysicsWorld::Impl::isTriggerObject(const btCollisionObject* object) {
  return (object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
}

BodyRecord* PhysicsWorld::Impl::bodyOf(const btCollisionObject* object) const {
  switch (static_cast<ObjectKind>(object->getUserIndex())) {
    case ObjectKind::Body:
      return static_cast<BodyRecord*>(object->getUserPointer());
    case ObjectKind::Collider:
      return static_cast<ColliderRecord*>(object->getUserPointer())->body;
    case ObjectKind::None:
      break;
  }
  return nullptr;
}

ColliderRecord* PhysicsWorld::Impl::colliderOf(const btCollisionObject* object, int childIndex) const {
  ColliderRecord* found = nullptr;
  switch (static_cast<ObjectKind>(object->getUserIndex())) {
    case ObjectKind::Body: {
      const auto* body = static_cast<const BodyRecord*>(object->getUserPointer());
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
  return found && found->alive ? found : nullptr;
}

// --- PhysicsWorld ------------------------------------------------------------------

bool RaycastHit::isTrigger() const { return collider && collider->isTrigger; }

PhysicsWorld::PhysicsWorld(Engine& engine, double fixedStep)
    : engine_(engine), fixedStep_(fixedStep), impl_(std::make_unique<Impl>(engine)) {
  impl_->stepSeconds = fixedStep;
}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::advance(double scaledSeconds) {
  if (impl_->stepping) return;
  pending_ += scaledSeconds;
  // A little slack keeps 0.02 s steps from slipping a frame on float sums.
  while (pending_ + 1e-9 >= fixedStep_) {
    pending_ -= fixedStep_;
    runStep();
  }
}

void PhysicsWorld::stepOnce() {
  if (!impl_->stepping) runStep();
}

void PhysicsWorld::runStep() {
  Impl& w = *impl_;
  w.stepping = true;
  w.syncFromScene();
  w.pushWheelSettings();
  w.stepWorld(static_cast<btScalar>(fixedStep_));
  ++steps_;
  w.writeBack();
  w.syncedFrame = engine_.time().frameCount();
  w.deliverContactEvents();
  w.stepping = false;
}

void PhysicsWorld::stepBulletOnly() { impl_->stepWorld(static_cast<btScalar>(fixedStep_)); }

Vec3 PhysicsWorld::gravity() const { return fromBt(impl_->world.getGravity()); }

void PhysicsWorld::setGravity(Vec3 gravity) { impl_->world.setGravity(toBt(gravity)); }

PhysicsWorld::Counts PhysicsWorld::counts() const {
  return {impl_->colliders.size(), impl_->bodies.size(), impl_->wheels.size()};
}

}  // namespace vm
