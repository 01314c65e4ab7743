#pragma once

#include "platform/math/Vec3.h"

namespace vm {

class WorldMesh;

/// What surrounds the car park: a sky from the horizon's haze to a deep blue overhead with the
/// sun in it, and a skyline of town buildings in a ring round the car park.
class Sky {
 public:
  /// Adds the sky round `eye`: it moves with the eye, so it is never reached.
  static void addTo(WorldMesh& mesh, Vec3 eye, Vec3 toSun);
  /// Adds the skyline round the middle of the still ground already in `mesh`, to its still layer.
  static void addSkyline(WorldMesh& mesh);
  /// How far the skyline's nearest buildings stand from the centre, metres.
  static constexpr float kSkylineRadius = 150;
};

}  // namespace vm
