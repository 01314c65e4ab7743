#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "scenes/LevelLayout.h"
#include "scenes/WorldLayout.h"

namespace vm {

/// A box seen from above: its centre, half extents along its own axes, and heading.
struct FlatBox {
  float x = 0, z = 0;
  float halfWidth = 0, halfLength = 0;
  float heading = 0;
  float bottom = 0, top = 0;

  static FlatBox of(const PlacedBox& box);
  /// True when the point (px, pz) lies inside, grown by `margin` on every side.
  bool contains(float px, float pz, float margin = 0) const;
  /// True when the two boxes overlap in space (separating axes in the plane, then heights).
  bool overlaps(const FlatBox& other) const;
};

/// The drivable surfaces of the world and a level, answered like a downward ray
/// would: ground patches, ramps, kerb tops and the parking place's top.
class GroundMap {
 public:
  GroundMap(const WorldLayout& world, const LevelLayout* level);

  /// Heights of every surface over (x, z).
  std::vector<float> surfacesAt(float x, float z) const;
  /// The highest surface at or below `y` over (x, z): where a ray cast down from there lands.
  std::optional<float> groundBelow(float x, float z, float y) const;

 private:
  struct Slope {
    Ramp ramp;
    float length = 0;
  };
  const WorldLayout& world_;
  std::vector<Slope> ramps_;
  std::vector<FlatBox> raised_;
};

/// A coarse drivable grid over the ground map: which surface cells a car of
/// `halfWidth` can reach from a start, keeping clear of solid boxes.
class ReachGrid {
 public:
  ReachGrid(const GroundMap& ground, const std::vector<FlatBox>& solids, float halfWidth, float minX, float minZ,
            float maxX, float maxZ);

  /// Floods from the surface under (x, y, z); false when there is no free surface there.
  bool floodFrom(float x, float y, float z);
  /// True when the flood reached a surface over (x, z) whose height lies in [low, high].
  bool reached(float x, float z, float low, float high) const;

  static constexpr float kCell = 0.5f;
  /// The largest height step between neighbouring cells a car drives over (kerbs, ramp grades).
  static constexpr float kMaxStep = 0.3f;
  /// Headroom over a surface that must be free of solids for the car to pass.
  static constexpr float kHeadroom = 2.0f;

 private:
  struct Cell {
    std::vector<float> heights;
    std::vector<std::uint8_t> state;  // 0 free, 1 blocked, 2 reached
  };
  std::optional<std::size_t> cellIndex(float x, float z) const;

  float minX_, minZ_;
  std::size_t columns_ = 0, rows_ = 0;
  std::vector<Cell> cells_;
};

}  // namespace vm
