#pragma once

#include <vector>

#include "driver/OccupancyGrid.h"

namespace vm {

/// Metres from every cell to one goal cell, moving between the cells that leave
/// `clearance` metres to the nearest obstacle (eight neighbours, Dijkstra). The
/// planner's estimate of the distance left: it sees walls, which a straight line
/// or a free-space car path does not.
class GridDistance {
 public:
  GridDistance(const OccupancyGrid& grid, double goalX, double goalY, double clearance);

  /// Metres from the point's cell to the goal; `unreachable()` when no way leads there.
  double at(double x, double y) const;
  static constexpr double unreachable() { return 1e9; }

 private:
  const OccupancyGrid& grid_;
  std::vector<float> metres_;
};

}  // namespace vm
