#include "driver/FloorScan.h"

#include <array>
#include <cmath>
#include <limits>

#include "driver/SolidBounds.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace vm {

PhysicsFloorProbe::PhysicsFloorProbe(const PhysicsWorld& physics, const FloorScanSettings& settings,
                                     std::unordered_set<const Collider*> ignored, const SolidBounds* bounds)
    : physics_(physics), headroom_(settings.headroom), ignored_(std::move(ignored)), bounds_(bounds) {}

bool PhysicsFloorProbe::counts(const RaycastHit& hit) const {
  return hit.collider && !hit.isTrigger() && hit.collider->attachedRigidBody() == nullptr &&
         !ignored_.contains(hit.collider);
}

bool PhysicsFloorProbe::solidBetween(Vec3 from, Vec3 to) const {
  const Vec3 along = to - from;
  const float length = along.length();
  if (length <= 0 || (bounds_ && !bounds_->mayMeet(from, to))) return false;
  // The nearest solid hit mostly settles it; only a car in the way needs a look behind it.
  RaycastHit nearest;
  if (!physics_.raycast(from, along, length, nearest, false)) return false;
  if (counts(nearest)) return true;
  for (const RaycastHit& hit : physics_.raycastAll(from, along, length))
    if (counts(hit)) return true;
  return false;
}

bool PhysicsFloorProbe::groundUnder(double x, double z, double fromHeight, double depth, double& height) const {
  const float top = static_cast<float>(fromHeight + headroom_);
  const float reach = static_cast<float>(headroom_ + depth);
  const Vec3 origin{static_cast<float>(x), top, static_cast<float>(z)};
  RaycastHit first;
  if (!physics_.raycast(origin, {0, -1, 0}, reach, first, false)) return false;
  if (counts(first)) {
    height = first.point.y;
    return true;
  }
  double nearest = std::numeric_limits<double>::infinity();
  for (const RaycastHit& hit : physics_.raycastAll(origin, {0, -1, 0}, reach)) {
    if (!counts(hit)) continue;
    if (hit.distance < nearest) {
      nearest = hit.distance;
      height = hit.point.y;
    }
  }
  return std::isfinite(nearest);
}

static_assert(FloorScan::kMaxLayers <= 6, "FloorWays keeps six layers a cell");

OccupancyGrid FloorScan::gridOver(double minX, double minZ, double maxX, double maxZ) const {
  const double cell = settings_.cellSize;
  const int cols = std::max(1, static_cast<int>(std::ceil((maxX - minX) / cell)));
  const int rows = std::max(1, static_cast<int>(std::ceil((maxZ - minZ) / cell)));
  return {minX, minZ, cell, cols, rows};
}

FloorMap FloorScan::begin(const OccupancyGrid& shape, Vec3 start, FloorNode& first) const {
  FloorMap map(shape, 1);
  first = {shape.colOf(start.x), shape.rowOf(start.z), 0, start.y, -1};
  if (!shape.inside(first.col, first.row)) {
    first.col = -1;
    return map;
  }
  // The car may still be settling onto its springs, or dropping onto the floor: look well below it.
  if (!probe_->groundUnder(shape.centerX(first.col), shape.centerY(first.row), start.y, 3.0, first.height))
    first.height = start.y;
  map.setOwnHeight(0, first.col, first.row, first.height);
  return map;
}

namespace {

/// Every step answered by the probe. A cell is mostly reached from several neighbours
/// standing at one height (a flat floor): where the probe's answers are worth keeping,
/// the ray down from that height is cast once and its answer kept, for the last two
/// heights asked at each cell. With `ways`, every way looked at is recorded there.
class ProbeSteps {
 public:
  ProbeSteps(const FloorProbe& probe, const FloorScanSettings& settings, const OccupancyGrid& shape, FloorWays* ways)
      : probe_(probe), settings_(settings), shape_(shape), ways_(ways) {
    if (probe.answersWorthKeeping())
      kept_.resize(static_cast<std::size_t>(shape.cols()) * static_cast<std::size_t>(shape.rows()));
  }

  bool asksKnownWays() const { return ways_ != nullptr; }
  void reached(const FloorNode&) const {}

  bool ground(const FloorNode& at, int, int col, int row, double& height, int&) {
    if (kept_.empty()) return groundNear(col, row, at.height, height);
    auto& kept =
        kept_[static_cast<std::size_t>(row) * static_cast<std::size_t>(shape_.cols()) + static_cast<std::size_t>(col)];
    for (const Answer& a : kept)
      if (a.fromHeight == at.height) {
        height = a.height;
        return a.found;
      }
    kept[1] = kept[0];
    kept[0] = {at.height, 0, false};
    kept[0].found = groundNear(col, row, at.height, kept[0].height);
    height = kept[0].height;
    return kept[0].found;
  }

  bool blocked(const FloorNode& at, int direction, int col, int row, double height) const {
    const Vec3 probe{0, static_cast<float>(settings_.probeHeight), 0};
    const Vec3 from{static_cast<float>(shape_.centerX(at.col)), static_cast<float>(at.height),
                    static_cast<float>(shape_.centerY(at.row))};
    const Vec3 to{static_cast<float>(shape_.centerX(col)), static_cast<float>(height),
                  static_cast<float>(shape_.centerY(row))};
    const bool solid = probe_.solidBetween(from + probe, to + probe);
    if (ways_ && !solid) ways_->open(at.layer, at.col, at.row, direction);
    return solid;
  }

 private:
  bool groundNear(int col, int row, double fromHeight, double& height) const {
    return probe_.groundUnder(shape_.centerX(col), shape_.centerY(row), fromHeight, settings_.maxStep + 1.0, height) &&
           std::abs(height - fromHeight) <= settings_.maxStep;
  }

  struct Answer {
    double fromHeight = std::numeric_limits<double>::quiet_NaN();
    double height = 0;
    bool found = false;
  };
  const FloorProbe& probe_;
  const FloorScanSettings& settings_;
  const OccupancyGrid& shape_;
  FloorWays* ways_;
  std::vector<std::array<Answer, 2>> kept_;
};

}  // namespace

FloorMap FloorScan::scan(Vec3 start, double minX, double minZ, double maxX, double maxZ, FloorWays* ways) const {
  const OccupancyGrid shape = gridOver(minX, minZ, maxX, maxZ);
  FloorNode first;
  FloorMap map = begin(shape, start, first);
  if (ways) *ways = FloorWays(shape.cols(), shape.rows());
  if (first.col >= 0) {
    ProbeSteps steps(*probe_, settings_, shape, ways);
    fillFloor(map, shape, first, sameGround(), kMaxLayers, steps);
  }
  if (ways) return map;  // the raw survey, for probes to be answered from
  removeDropEdges(map);
  map.finish();
  return map;
}

void FloorScan::removeDropEdges(FloorMap& map) const {
  const OccupancyGrid& shape = map.grid(0);
  // Ground at (c, r) of some layer that joins `height`: the way on from a cell beside it.
  auto joined = [&](int c, int r, double height) {
    for (int layer = 0; layer < map.layers(); ++layer)
      if (const auto h = map.ownHeight(layer, c, r); h && std::abs(*h - height) <= settings_.maxStep) return true;
    return false;
  };
  const int cols = shape.cols(), rows = shape.rows();
  for (int layer = 0; layer < map.layers(); ++layer) {
    std::vector<std::pair<int, int>> edges;
    const std::vector<float>& own = map.ownHeights(layer);
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < cols; ++c) {
        const std::size_t at =
            static_cast<std::size_t>(r) * static_cast<std::size_t>(cols) + static_cast<std::size_t>(c);
        const double here = own[at];
        if (here != here) continue;
        for (const auto& [dc, dr] : {std::pair{1, 0}, std::pair{0, 1}}) {
          if (c + dc >= cols || r + dr >= rows) continue;
          const double next = own[at + (dc != 0 ? 1 : static_cast<std::size_t>(cols))];
          if (next != next || std::abs(next - here) <= settings_.maxStep) continue;
          // A drop, unless the ground goes on beside it on another layer (where a ramp
          // passes from one layer to the next above the floor).
          if (!joined(c + dc, r + dr, here)) edges.push_back({c, r});
          if (!joined(c, r, next)) edges.push_back({c + dc, r + dr});
        }
      }
    }
    for (const auto& [c, r] : edges) map.clearOwnHeight(layer, c, r);
  }
}

}  // namespace vm
