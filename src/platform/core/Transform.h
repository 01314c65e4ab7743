#pragma once

#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"

namespace vm {

class SceneObject;
class Transform;

/// Works out an object's pose when it is read, for a pose that costs more to keep
/// up every frame than to work out on the rare frames that read it (a wheel's
/// mesh in a headless run).
class DeferredPose {
 public:
  /// Puts `transform` where it belongs now, through its setters.
  virtual void applyPose(Transform& transform) = 0;

 protected:
  ~DeferredPose() = default;
};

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

  Vec3 localPosition() const {
    settle();
    return localPosition_;
  }
  void setLocalPosition(Vec3 p);
  Quat localRotation() const {
    settle();
    return localRotation_;
  }
  void setLocalRotation(Quat q);
  Vec3 localEulerAngles() const { return localRotation().eulerAngles(); }
  void setLocalEulerAngles(Vec3 degrees) { setLocalRotation(Quat::euler(degrees)); }
  Vec3 localScale() const {
    settle();
    return localScale_;
  }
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
  unsigned version() const {
    settle();
    return version_;
  }

  /// Leaves the pose to `source` until it is next read or written: the first read
  /// (of this transform or a descendant's) or write asks `source` for it. The source
  /// must settle or drop it before it goes.
  void deferPose(DeferredPose& source) { deferred_ = &source; }
  /// Works out a deferred pose now; nothing when none waits.
  void settle() const {
    if (deferred_) [[unlikely]]
      settleDeferred();
  }
  /// Forgets a deferred pose without working it out.
  void dropDeferredPose() { deferred_ = nullptr; }

 private:
  SceneObject& owner_;
  Vec3 localPosition_;
  Quat localRotation_;
  Vec3 localScale_ = Vec3::one();
  unsigned version_ = 0;
  mutable DeferredPose* deferred_ = nullptr;

  void settleDeferred() const;
};

}  // namespace vm
