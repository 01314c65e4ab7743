#pragma once

#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"

namespace vm {

class SceneObject;

/// Position, rotation and scale of a scene object, local to its parent, with
/// the conversions to and from world space. Part of its SceneObject.
class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject& object() const { return owner_; }
  /// The parent's transform, or nullptr for a root object.
  Transform* parent() const;

  Vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vec3 p);
  Quat localRotation() const { return localRotation_; }
  void setLocalRotation(Quat q);
  Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void setLocalEulerAngles(Vec3 degrees) { setLocalRotation(Quat::euler(degrees)); }
  Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 s);

  Vec3 position() const;
  void setPosition(Vec3 world);
  Quat rotation() const;
  void setRotation(Quat world);
  Vec3 eulerAngles() const { return rotation().eulerAngles(); }
  void setEulerAngles(Vec3 degrees) { setRotation(Quat::euler(degrees)); }
  /// World scale, ignoring any skew from rotated parents.
  Vec3 lossyScale() const;
  /// World position and rotation at once.
  void setPositionAndRotation(Vec3 world, Quat rotation);

  /// Local point to world space (scale, rotation and position of every ancestor).
  Vec3 transformPoint(Vec3 local) const;
  Vec3 inverseTransformPoint(Vec3 world) const;
  /// Local direction to world space (rotation only).
  Vec3 transformDirection(Vec3 local) const { return rotation().rotate(local); }
  Vec3 inverseTransformDirection(Vec3 world) const { return rotation().inverse().rotate(world); }

  Vec3 forward() const { return transformDirection(Vec3::forward()); }
  Vec3 up() const { return transformDirection(Vec3::up()); }
  Vec3 right() const { return transformDirection(Vec3::right()); }

  /// Turns the object by `degrees` about `axis` given in its own space.
  void rotateLocal(Vec3 axis, float degrees);
  /// Counts every change of this transform; observers compare it to see moves.
  unsigned version() const { return version_; }

 private:
  SceneObject& owner_;
  Vec3 localPosition_;
  Quat localRotation_;
  Vec3 localScale_ = Vec3::one();
  unsigned version_ = 0;
};

}  // namespace vm
