#include "driver/FloorScan.h"

#include <array>
#include <cmath>
#include <deque>
#include <limits>

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace vm {

PhysicsFloorProbe::PhysicsFloorProbe(const PhysicsWorld& physics, const FloorScanSettings& settings,
                                     std::unordered_set<const Collider*> ignored)
    : physics_(physics), headroom_(settings.headroom), ignored_(std::move(ignored)) {}

bool PhysicsFloorProbe::counts(const RaycastHit& hit) const {
  return hit.collider && !hit.isTrigger() && hit.collider->attachedRigidBody() == nullptr &&
         !ignored_.contains(hit.collider);
}

bool PhysicsFloorProbe::solidBetween(Vec3 from, Vec3 to) const {
  const Vec3 along = to - from;
  const float length = along.length();
  if (length <= 0) return false;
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

bool FloorScan::groundNear(double x, double z, double fromHeight, double& height) const {
  return probe_->groundUnder(x, z, fromHeight, settings_.maxStep + 1.0, height) &&
         std::abs(height - fromHeight) <= settings_.maxStep;
}

FloorMap FloorScan::scan(Vec3 start, double minX, double minZ, double maxX, double maxZ, FloorWays* ways) const {
  const double cell = settings_.cellSize;
  const int cols = std::max(1, static_cast<int>(std::ceil((maxX - minX) / cell)));
  const int rows = std::max(1, static_cast<int>(std::ceil((maxZ - minZ) / cell)));
  const OccupancyGrid shape(minX, minZ, cell, cols, rows);
  FloorMap map(shape, 1);
  if (ways) *ways = FloorWays(cols, rows);

  const int startCol = shape.colOf(start.x), startRow = shape.rowOf(start.z);
  if (!shape.inside(startCol, startRow)) {
    map.finish();
    return map;
  }
  // The car may still be settling onto its springs, or dropping onto the floor: look well below it.
  double startHeight = start.y;
  if (!probe_->groundUnder(shape.centerX(startCol), shape.centerY(startRow), start.y, 3.0, startHeight))
    startHeight = start.y;
  map.setOwnHeight(0, startCol, startRow, startHeight);

  struct Node {
    int col, row, layer;
    double height;
  };
  // Ground this close in height to ground already found at a cell is that same ground.
  const double same = settings_.maxStep * 4;
  std::deque<Node> frontier{{startCol, startRow, 0, startHeight}};
  // A cell is mostly reached from several neighbours standing at one height (a flat
  // floor): the ray down from that height is cast once and its answer kept, for the
  // last two heights asked at each cell.
  struct Probe {
    double fromHeight = std::numeric_limits<double>::quiet_NaN();
    double height = 0;
    bool found = false;
  };
  const bool keep = probe_->answersWorthKeeping();
  std::vector<std::array<Probe, 2>> probes(keep ? static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows) : 0);
  auto probedGround = [&](int col, int row, double fromHeight, double& height) {
    if (!keep) return groundNear(shape.centerX(col), shape.centerY(row), fromHeight, height);
    auto& kept = probes[static_cast<std::size_t>(row) * static_cast<std::size_t>(cols) + static_cast<std::size_t>(col)];
    for (const Probe& p : kept)
      if (p.fromHeight == fromHeight) {
        height = p.height;
        return p.found;
      }
    kept[1] = kept[0];
    kept[0] = {fromHeight, 0, false};
    kept[0].found = groundNear(shape.centerX(col), shape.centerY(row), fromHeight, kept[0].height);
    height = kept[0].height;
    return kept[0].found;
  };
  constexpr int kSteps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  const Vec3 probe{0, static_cast<float>(settings_.probeHeight), 0};
  while (!frontier.empty()) {
    const Node at = frontier.front();
    frontier.pop_front();
    const Vec3 from{static_cast<float>(shape.centerX(at.col)), static_cast<float>(at.height),
                    static_cast<float>(shape.centerY(at.row))};
    for (int direction = 0; direction < 4; ++direction) {
      const int nc = at.col + kSteps[direction][0], nr = at.row + kSteps[direction][1];
      if (!shape.inside(nc, nr)) continue;
      const double x = shape.centerX(nc), z = shape.centerY(nr);
      double height = 0;
      if (!probedGround(nc, nr, at.height, height)) continue;
      // Known ground: nothing new. A layer already holding other ground here sends this ground to another layer.
      int layer = -1;
      bool known = false;
      for (int l = 0; l < map.layers() && !known; ++l) {
        const auto held = map.ownHeight(l, nc, nr);
        if (held && std::abs(*held - height) <= same) known = true;
        if (!held && (layer < 0 || l == at.layer)) layer = l;
      }
      if (known && !ways) continue;
      const Vec3 to{static_cast<float>(x), static_cast<float>(height), static_cast<float>(z)};
      const bool blocked = probe_->solidBetween(from + probe, to + probe);
      if (ways && !blocked) ways->open(at.layer, at.col, at.row, direction);
      if (known || blocked) continue;
      if (layer < 0) {
        if (map.layers() >= kMaxLayers) continue;
        layer = map.addLayer();
      }
      map.setOwnHeight(layer, nc, nr, height);
      frontier.push_back({nc, nr, layer, height});
    }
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
  for (int layer = 0; layer < map.layers(); ++layer) {
    std::vector<std::pair<int, int>> edges;
    for (int r = 0; r < shape.rows(); ++r) {
      for (int c = 0; c < shape.cols(); ++c) {
        const auto here = map.ownHeight(layer, c, r);
        if (!here) continue;
        for (const auto& [dc, dr] : {std::pair{1, 0}, std::pair{0, 1}}) {
          const auto next = map.ownHeight(layer, c + dc, r + dr);
          if (!next || std::abs(*next - *here) <= settings_.maxStep) continue;
          // A drop, unless the ground goes on beside it on another layer (where a ramp
          // passes from one layer to the next above the floor).
          if (!joined(c + dc, r + dr, *here)) edges.push_back({c, r});
          if (!joined(c, r, *next)) edges.push_back({c + dc, r + dr});
        }
      }
    }
    for (const auto& [c, r] : edges) map.clearOwnHeight(layer, c, r);
  }
}

}  // namespace vm
