#pragma once

// Private to the physics sources: a rigid body component's settings, into its Bullet body.

#include "platform/physics/PhysicsRecords.h"

namespace vm {

/// Applies the body's kinematic flag, with its mass and damping, to Bullet. A body in
/// the world leaves it and comes back, so that Bullet files it anew.
void setKinematicFlags(btDiscreteDynamicsWorld& world, BodyRecord& body);
/// Applies the body's mass, inertia and damping to Bullet and remembers what it applied.
void applyMass(BodyRecord& body);

}  // namespace vm
