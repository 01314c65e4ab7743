#include "platform/physics/Collider.h"

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/RigidBody.h"

namespace vm {

Collider::~Collider() {
  // Only when the collider never went through OnDisable (an engine shutting down); the
  // objects around it may be half gone, so nobody is told.
  if (record_) engine().physics().impl().registry.removeCollider(*this, false);
}

RigidBody* Collider::attachedRigidBody() const { return RigidBody::attachedTo(object()); }

void Collider::shapeChanged() {
  if (!record_) return;
  record_->shapeDirty = true;
  engine().physics().impl().registry.markStructureDirty();
}

void Collider::OnEnable() { engine().physics().impl().registry.addCollider(*this); }

void Collider::OnDisable() { engine().physics().impl().registry.removeCollider(*this); }

}  // namespace vm
