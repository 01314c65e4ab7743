#include "platform/physics/Collider.h"

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/RigidBody.h"

namespace vm {

Collider::~Collider() {
  // Only when the collider never went through OnDisable (an engine shutting down); the
  // objects around it may be half gone, so nobody is told.
  if (record_) engine().physics().impl().removeCollider(*this, false);
}

RigidBody* Collider::attachedRigidBody() const { return RigidBody::attachedTo(object()); }

void Collider::shapeChanged() {
  if (!record_) return;
  record_->shapeDirty = true;
  engine().physics().impl().structureDirty = true;
}

void Collider::OnEnable() { engine().physics().impl().addCollider(*this); }

void Collider::OnDisable() { engine().physics().impl().removeCollider(*this); }

}  // namespace vm
