#pragma once

#include "platform/math/Vec3.h"

namespace vm {

class RigidBody;
class SceneObject;

/// A car's pose in one recorded frame, world space.
struct CarPose {
  Vec3 position;
  /// Euler angles in degrees.
  Vec3 eulerAngles;
  /// Linear velocity of the car's rigid body.
  Vec3 velocity;
};

/// The car's world position, world Euler angles and its body's velocity (zero without a body).
CarPose captureCarPose(const SceneObject& car, const RigidBody* body);

/// Puts the car at `pose`: position, then rotation, then its body's velocity.
void applyCarPose(SceneObject& car, RigidBody* body, const CarPose& pose);

}  // namespace vm
