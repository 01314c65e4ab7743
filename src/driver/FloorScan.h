#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "driver/FloorFill.h"
#include "driver/FloorMap.h"
#include "driver/FloorProbe.h"
#include "platform/math/Vec3.h"

namespace vm {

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

  bool operator==(const FloorScanSettings&) const = default;
};

/// Which ways out of each cell a survey found free: per cell and layer of the map, a bit
/// for each of the four neighbours (+x, -x, +z, -z) whose ground joins and that no solid
/// stands between.
class FloorWays {
 public:
  FloorWays() = default;
  FloorWays(int cols, int rows) : cols_(cols), bits_(static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows)) {}
  void open(int layer, int col, int row, int direction) {
    bits_[cell(col, row)][static_cast<std::size_t>(layer)] |= static_cast<std::uint8_t>(1u << direction);
  }
  bool isOpen(int layer, int col, int row, int direction) const {
    return (bits_[cell(col, row)][static_cast<std::size_t>(layer)] >> direction & 1u) != 0;
  }
  /// A cell's bits, per layer.
  const std::array<std::uint8_t, 6>& bits(int col, int row) const { return bits_[cell(col, row)]; }

 private:
  std::size_t cell(int col, int row) const {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(cols_) + static_cast<std::size_t>(col);
  }
  int cols_ = 0;
  std::vector<std::array<std::uint8_t, 6>> bits_;
};

/// Builds the grid of the floor a car stands on by probing the world: from the
/// car's cell outwards, each neighbour is free when nothing solid stands between the
/// two cells at bumper height and the ground under it lies within a step of
/// the ground it was reached from. So the scan follows ramps and stops at walls,
/// kerbs, obstacles and drops, whatever shapes make them.
///
/// Where ground the scan reaches lies above ground it has already found at the same
/// spot (a floor above, the high end of a ramp), it goes to another layer of the map.
/// Where two cells of one layer meet at a drop (a ramp's side), both count as blocked.
class FloorScan {
 public:
  /// Probes `probe`, which must outlive the scan.
  FloorScan(const FloorProbe& probe, FloorScanSettings settings = {}) : probe_(&probe), settings_(settings) {}
  /// Probes the physics world's static colliders.
  FloorScan(const PhysicsWorld& physics, FloorScanSettings settings = {})
      : owned_(std::make_unique<PhysicsFloorProbe>(physics, settings)), probe_(owned_.get()), settings_(settings) {}

  /// The map over the rectangle (`minX`, `minZ`) to (`maxX`, `maxZ`), surveyed from `start`
  /// (a point on the ground). Cells the survey does not reach stay blocked. With `ways`,
  /// every way between two cells of joining ground is looked at and the free ones recorded
  /// there, and the map is the raw survey, to answer probes from: its drops are not taken
  /// away, nor its free cells and clearances worked out.
  FloorMap scan(Vec3 start, double minX, double minZ, double maxX, double maxZ, FloorWays* ways = nullptr) const;
  /// The same survey (without `ways`), each step answered by `steps` as `fillFloor` asks
  /// them; the probe answers only for the start, which `steps.start(shape, node)` is then
  /// shown with the map's grid (and may mark).
  template <class Steps>
  FloorMap scan(Steps& steps, Vec3 start, double minX, double minZ, double maxX, double maxZ) const {
    const OccupancyGrid shape = gridOver(minX, minZ, maxX, maxZ);
    FloorNode first;
    FloorMap map = begin(shape, start, first);
    if (first.col >= 0) {
      steps.start(shape, first);
      fillFloor(map, shape, first, sameGround(), kMaxLayers, steps);
    }
    removeDropEdges(map);
    map.finish();
    return map;
  }
  /// Most layers a map gets; ground found beyond them is left out.
  static constexpr int kMaxLayers = 6;

 private:
  /// The survey's cells over the rectangle.
  OccupancyGrid gridOver(double minX, double minZ, double maxX, double maxZ) const;
  /// The blocked map over `shape` with the ground under `start` on it, and `first` that
  /// ground's node (its `col` -1 where the start lies outside).
  FloorMap begin(const OccupancyGrid& shape, Vec3 start, FloorNode& first) const;
  /// Ground this close in height to ground already found at a cell is that same ground.
  double sameGround() const { return settings_.maxStep * 4; }
  /// Takes away the ground on both sides of every drop between neighbouring cells of one
  /// layer (the side of a ramp above the floor it rises from): no wheel may stand there.
  void removeDropEdges(FloorMap& map) const;

  std::unique_ptr<FloorProbe> owned_;
  const FloorProbe* probe_;
  FloorScanSettings settings_;
};

}  // namespace vm
