#include "driver/FloorScan.h"

#include <cmath>
#include <deque>
#include <limits>

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace vm {

namespace {

/// A hit on the level itself: solid and not part of a moving body.
bool isStaticSolid(const RaycastHit& hit) {
  return hit.collider && !hit.isTrigger() && hit.collider->attachedRigidBody() == nullptr;
}

}  // namespace

bool FloorScan::solidBetween(Vec3 from, Vec3 to) const {
  const Vec3 along = to - from;
  const float length = along.length();
  if (length <= 0) return false;
  for (const RaycastHit& hit : physics_.raycastAll(from, along, length))
    if (isStaticSolid(hit)) return true;
  return false;
}

bool FloorScan::groundNear(double x, double z, double fromHeight, double& height) const {
  return groundUnder(x, z, fromHeight, settings_.maxStep + 1.0, height) &&
         std::abs(height - fromHeight) <= settings_.maxStep;
}

bool FloorScan::groundUnder(double x, double z, double fromHeight, double depth, double& height) const {
  const float top = static_cast<float>(fromHeight + settings_.headroom);
  const float reach = static_cast<float>(settings_.headroom + depth);
  const Vec3 origin{static_cast<float>(x), top, static_cast<float>(z)};
  double nearest = std::numeric_limits<double>::infinity();
  for (const RaycastHit& hit : physics_.raycastAll(origin, {0, -1, 0}, reach)) {
    if (!isStaticSolid(hit)) continue;
    if (hit.distance < nearest) {
      nearest = hit.distance;
      height = hit.point.y;
    }
  }
  return std::isfinite(nearest);
}

OccupancyGrid FloorScan::scan(Vec3 start, double minX, double minZ, double maxX, double maxZ) const {
  const double cell = settings_.cellSize;
  const int cols = std::max(1, static_cast<int>(std::ceil((maxX - minX) / cell)));
  const int rows = std::max(1, static_cast<int>(std::ceil((maxZ - minZ) / cell)));
  OccupancyGrid grid(minX, minZ, cell, cols, rows);
  std::vector<float> ground(static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows),
                            std::numeric_limits<float>::quiet_NaN());
  auto index = [cols](int c, int r) { return static_cast<std::size_t>(r) * static_cast<std::size_t>(cols) + static_cast<std::size_t>(c); };
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) grid.setBlocked(c, r, true);

  const int startCol = grid.colOf(start.x), startRow = grid.rowOf(start.z);
  if (!grid.inside(startCol, startRow)) return grid;
  // The car may still be settling onto its springs, or dropping onto the floor: look well below it.
  double startHeight = start.y;
  if (!groundUnder(grid.centerX(startCol), grid.centerY(startRow), start.y, 3.0, startHeight)) startHeight = start.y;
  ground[index(startCol, startRow)] = static_cast<float>(startHeight);
  grid.setBlocked(startCol, startRow, false);

  std::deque<std::pair<int, int>> frontier{{startCol, startRow}};
  std::vector<std::uint8_t> tried(ground.size(), 0);
  tried[index(startCol, startRow)] = 1;
  constexpr int kSteps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  while (!frontier.empty()) {
    const auto [c, r] = frontier.front();
    frontier.pop_front();
    const double here = ground[index(c, r)];
    const Vec3 from{static_cast<float>(grid.centerX(c)), static_cast<float>(here), static_cast<float>(grid.centerY(r))};
    for (const auto& step : kSteps) {
      const int nc = c + step[0], nr = r + step[1];
      if (!grid.inside(nc, nr) || tried[index(nc, nr)]) continue;
      const double x = grid.centerX(nc), z = grid.centerY(nr);
      double height = 0;
      if (!groundNear(x, z, here, height)) continue;
      const Vec3 to{static_cast<float>(x), static_cast<float>(height), static_cast<float>(z)};
      const Vec3 probe{0, static_cast<float>(settings_.probeHeight), 0};
      if (solidBetween(from + probe, to + probe)) continue;
      tried[index(nc, nr)] = 1;
      ground[index(nc, nr)] = static_cast<float>(height);
      grid.setBlocked(nc, nr, false);
      frontier.push_back({nc, nr});
    }
  }
  grid.updateClearance();
  return grid;
}

}  // namespace vm
