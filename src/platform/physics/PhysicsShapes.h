#pragma once

// Private to the physics sources (includes Bullet through PhysicsInternal.h).

#include <string>

#include "platform/physics/PhysicsInternal.h"

namespace vm {

struct ColliderShape;

/// Component-wise absolute value: a mirrored object has a shape of the same size.
Vec3 absScale(Vec3 scale);

/// Builds `record`'s Bullet shape from its collider's fields at its object's world scale
/// (sizes take the absolute scale; a mirrored mesh keeps its mirrored corners).
/// False, with `problem` set, for a shape Bullet cannot take (a bad mesh).
bool buildShape(ColliderRecord& record, Vec3 rawScale, std::string& problem);

/// Volume of a solid shape at `scale`, for the default centre of mass; 0 for meshes and planes.
float shapeVolume(const ColliderShape& shape, Vec3 scale);

}  // namespace vm
