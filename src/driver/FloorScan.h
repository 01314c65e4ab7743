#pragma once

#include "driver/FloorMap.h"
#include "platform/math/Vec3.h"

namespace vm {

class PhysicsWorld;

/// How the floor under the driver is surveyed.
struct FloorScanSettings {
  double cellSize = 0.25;
  /// Highest step between neighbouring cells that a car drives over, metres.
  double maxStep = 0.12;
  /// How far above the ground the survey rays start; below the floor above.
  double headroom = 2.2;
  /// Height above the ground at which a wall or an obstacle's side is looked for; anything
  /// lower is found by the step between the cells.
  double probeHeight = 0.5;
};

/// Builds the grid of the floor a car stands on by asking the physics world: from the
/// car's cell outwards, each neighbour is free when nothing solid stands between the
/// two cells at bumper height and the ground under it lies within a step of
/// the ground it was reached from. So the scan follows ramps and stops at walls,
/// kerbs, obstacles and drops, whatever shapes make them. Only static colliders count:
/// cars move and are watched apart, triggers are not solid.
///
/// Where ground the scan reaches lies above ground it has already found at the same
/// spot (a floor above, the high end of a ramp), it goes to another layer of the map.
/// Where two cells of one layer meet at a drop (a ramp's side), both count as blocked.
class FloorScan {
 public:
  FloorScan(const PhysicsWorld& physics, FloorScanSettings settings = {}) : physics_(physics), settings_(settings) {}

  /// The map over the rectangle (`minX`, `minZ`) to (`maxX`, `maxZ`), surveyed from `start`
  /// (a point on the ground). Cells the survey does not reach stay blocked.
  FloorMap scan(Vec3 start, double minX, double minZ, double maxX, double maxZ) const;
  /// Most layers a map gets; ground found beyond them is left out.
  static constexpr int kMaxLayers = 6;

 private:
  /// Height of the solid ground under (x, z) within a step of `fromHeight`, when there is one.
  bool groundNear(double x, double z, double fromHeight, double& height) const;
  /// Height of the first solid surface under (x, z), from `headroom` above `fromHeight` down to `depth` below it.
  bool groundUnder(double x, double z, double fromHeight, double depth, double& height) const;
  bool solidBetween(Vec3 from, Vec3 to) const;
  /// Takes away the ground on both sides of every drop between neighbouring cells of one
  /// layer (the side of a ramp above the floor it rises from): no wheel may stand there.
  void removeDropEdges(FloorMap& map) const;

  const PhysicsWorld& physics_;
  FloorScanSettings settings_;
};

}  // namespace vm
