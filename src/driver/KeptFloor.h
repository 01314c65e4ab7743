#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "driver/FloorScan.h"

namespace vm {

class BoxCollider;

/// What an engine keeps of its world's floor survey, for each level's survey to read
/// instead of casting rays.
struct KeptFloor {
  std::uint64_t fingerprint = 0;
  /// The settings the world was surveyed with: the steps below hold for those only.
  FloorScanSettings settings;
  std::optional<FloorMap> map;
  /// What a level's survey reads of one cell of `map`, side by side so that one read
  /// fetches it: each layer's ground height (NaN where the layer holds none), the ways
  /// out of the cell that no solid closes (a bit per direction), and for each layer and
  /// direction the step a survey standing on that ground takes (`kNoGround` or the
  /// neighbour's layer it reaches, plus `kOpen` where no solid closes the way), four bits each.
  struct Cell {
    std::array<float, FloorScan::kMaxLayers> height;
    std::array<std::uint8_t, FloorScan::kMaxLayers> ways;
    std::array<std::uint16_t, FloorScan::kMaxLayers> steps;
  };
  static constexpr unsigned kNoGround = 7;
  static constexpr unsigned kOpen = 8;
  /// Per cell of `map`, row by row.
  std::vector<Cell> cells;
  /// Surveys made so far (a test sees that a second level made none).
  int surveys = 0;

  /// Takes the world's raw survey and the ways it found free.
  void keep(FloorMap world, const FloorWays& ways, const FloorScanSettings& with);
};

/// A static box of a level's obstacle set, as an upright box on the ground plane.
struct ObstacleFootprint {
  Vec3 center;
  /// Unit axes of the box across the ground plane (x and z of its local x and z axes).
  double ax = 1, az = 0, bx = 0, bz = 1;
  double halfA = 0, halfB = 0;
  double bottom = 0, top = 0;
};
ObstacleFootprint footprintOf(const BoxCollider& box);

/// Answers a level's survey from the world's kept survey: the ground it holds, the ways
/// it found free, and the level's obstacles standing on them (the ground they stand on
/// taken away).
class KeptFloorProbe final : public FloorProbe {
 public:
  /// Reads `kept`, which must outlive the probe.
  KeptFloorProbe(const KeptFloor& kept, const std::vector<ObstacleFootprint>& obstacles);

  bool groundUnder(double x, double z, double fromHeight, double depth, double& height) const override;
  /// The same, and the layer of the kept survey the ground is on.
  bool groundLayer(double x, double z, double fromHeight, double depth, double& height, int& layer) const;
  bool solidBetween(Vec3 from, Vec3 to) const override;
  bool answersWorthKeeping() const override { return false; }

  /// The kept survey's cells, and a cell's place among them.
  const OccupancyGrid& shape() const { return shape_; }
  std::size_t index(int c, int r) const {
    return static_cast<std::size_t>(r) * static_cast<std::size_t>(shape_.cols()) + static_cast<std::size_t>(c);
  }
  /// An obstacle of the level stands on the layer's ground at the cell of that place.
  bool covered(int layer, std::size_t cell) const { return (covered_[cell] >> layer & 1u) != 0; }

 private:
  /// Marks the ground an obstacle stands on: what a ray down from above would find on
  /// top of it, or a ray across at bumper height would meet.
  void cover(const ObstacleFootprint& f);

  const std::vector<KeptFloor::Cell>& cells_;
  int layers_;
  FloorScanSettings settings_;
  const OccupancyGrid& shape_;
  /// Per cell, a bit for each layer whose ground a level's obstacle stands on.
  std::vector<std::uint8_t> covered_;
};

/// The map a survey from `start` over the rectangle (`minX`, `minZ`) to (`maxX`, `maxZ`)
/// finds in the kept world with `obstacles` standing on it: the same map a survey
/// casting rays into that world would find, but for the rims of the obstacles, which
/// are laid down by their cells; the very map `KeptFloorProbe` answers, found faster
/// where the rectangle starts on a cell of the kept survey.
FloorMap surveyKept(const KeptFloor& kept, const std::vector<ObstacleFootprint>& obstacles, Vec3 start, double minX,
                    double minZ, double maxX, double maxZ);

}  // namespace vm
