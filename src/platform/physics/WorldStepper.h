#pragma once

// Private to the physics sources: one fixed step of the Bullet world.

#include "platform/physics/PhysicsRecords.h"

namespace vm {

class PhysicsRegistry;

/// Runs the Bullet world one step at a time: the wheel colliders' settings go into
/// their vehicles, the vehicles cast their rays just before the world steps, and the
/// dynamic bodies' poses and the wheels come back out after it.
class WorldStepper {
 public:
  WorldStepper(btDiscreteDynamicsWorld& world, const PhysicsRegistry& registry, double stepSeconds)
      : world_(world), registry_(registry), stepSeconds_(stepSeconds) {}

  /// The wheel colliders' settings into their vehicles; needed before a step, not before a ray cast.
  void pushWheelSettings();
  /// One Bullet step with the vehicles' update before it.
  void stepWorld(btScalar step);
  /// Writes dynamic bodies' poses back to their objects; reads the wheels.
  void writeBack();

 private:
  btDiscreteDynamicsWorld& world_;
  const PhysicsRegistry& registry_;
  double stepSeconds_;
};

}  // namespace vm
