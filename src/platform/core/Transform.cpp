/*
 * Converts poses between local and world space by recursing through the parents. Only local values
 * are stored, so moving a parent moves its children without writing to them or raising their
 * version. A deferred pose is settled before the stored values are used, and the world setters go
 * through the local ones.
 */
#include "platform/core/Transform.h"

#include <utility>

#include "platform/core/SceneObject.h"

namespace vm {

void Transform::settleDeferred() const {
  // Taken first: the source poses through the setters, which settle too. The pose is
  // this object's own state, so working it out in a const read is still a read.
  DeferredPose* source = std::exchange(deferred_, nullptr);
  source->applyPose(const_cast<Transform&>(*this));
}

Transform* Transform::parent() const {
  SceneObject* p = owner_.parent();
  return p ? &p->transform() : nullptr;
}

void Transform::setLocalPosition(Vec3 p) {
  // Settled first, or the waiting pose would later overwrite the value set here.
  settle();
  localPosition_ = p;
  ++version_;
}

void Transform::setLocalRotation(Quat q) {
  settle();
  localRotation_ = q.normalized();
  ++version_;
}

void Transform::setLocalScale(Vec3 s) {
  settle();
  localScale_ = s;
  ++version_;
}

Vec3 Transform::position() const {
  settle();
  const Transform* p = parent();
  return p ? p->transformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(Vec3 world) {
  const Transform* p = parent();
  setLocalPosition(p ? p->inverseTransformPoint(world) : world);
}

Quat Transform::rotation() const {
  settle();
  const Transform* p = parent();
  return p ? p->rotation() * localRotation_ : localRotation_;
}

void Transform::setRotation(Quat world) {
  const Transform* p = parent();
  // World is parent times local, so the parent's inverse goes on the left: a parent at 30 degrees
  // and a world angle of 90 about the same axis give a local 60.
  setLocalRotation(p ? p->rotation().inverse() * world : world);
}

void Transform::setPositionAndRotation(Vec3 world, Quat rotation) {
  setPosition(world);
  setRotation(rotation);
}

Vec3 Transform::lossyScale() const {
  settle();
  const Transform* p = parent();
  return p ? p->lossyScale().scaled(localScale_) : localScale_;
}

Vec3 Transform::transformPoint(Vec3 local) const {
  settle();
  // Scale, then rotate, then move: (1,0,0) with scale 2, no rotation and position (5,0,0) becomes
  // (7,0,0).
  const Vec3 inParent = localPosition_ + localRotation_.rotate(local.scaled(localScale_));
  const Transform* p = parent();
  return p ? p->transformPoint(inParent) : inParent;
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
  settle();
  const Transform* p = parent();
  const Vec3 inParent = p ? p->inverseTransformPoint(world) : world;
  // Undoes transformPoint in reverse order: (7,0,0) less (5,0,0) is (2,0,0), and dividing by scale
  // 2 gives (1,0,0).
  const Vec3 unrotated = localRotation_.inverse().rotate(inParent - localPosition_);
  // An axis scaled to 0 has lost its coordinate, so it yields 0 instead of an infinity or NaN.
  auto safeDiv = [](float v, float s) { return s != 0.0f ? v / s : 0.0f; };
  return {safeDiv(unrotated.x, localScale_.x), safeDiv(unrotated.y, localScale_.y),
          safeDiv(unrotated.z, localScale_.z)};
}

void Transform::rotateLocal(Vec3 axis, float degrees) {
  // Needed although the setter settles as well, because the product below reads localRotation_
  // before the setter runs.
  settle();
  setLocalRotation(localRotation_ * Quat::angleAxis(degrees, axis));
}

}  // namespace vm
