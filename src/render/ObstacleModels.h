#pragma once

#include "platform/math/Color.h"
#include "render/Mat4.h"
#include "scenes/LevelLayout.h"

namespace vm {

class WorldMesh;

/// The drawn models of the obstacle kinds, each filling the obstacle's box (its collider) exactly.
class ObstacleModels {
 public:
  /// Adds the model of `look` filling a box of `size` centred on `frame`'s origin (which turns it), in
  /// `paint` where the model takes a paint (a box, a parked car without a stored colour).
  static void add(WorldMesh& mesh, const Mat4& frame, Vec3 size, const ObstacleLook& look, Color paint);

  /// The paints traffic and parked cars are drawn in; `seed` picks one (the same seed, the same paint).
  static Color trafficPaint(unsigned seed);
};

}  // namespace vm
