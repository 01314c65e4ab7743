#pragma once

#include <vector>

#include "driver/OccupancyGrid.h"

namespace vm {

/// Metres from every cell to one goal cell, moving between the cells that leave
/// `clearance` metres to the nearest obstacle (eight neighbours, Dijkstra). The
/// planner's estimate of the distance left: it sees walls, which a straight line
/// or a free-space car path does not.
///
/// The search spreads from the goal only until it has gone twice as far as the way to
/// `from`, plus a margin: a search from `from` rarely strays beyond, and a cell not
/// reached is at least that far, which `at` then reports.
class GridDistance {
 public:
  GridDistance(const OccupancyGrid& grid, double goalX, double goalY, double clearance, double fromX, double fromY);

  /// Metres from the point's cell to the goal, or a lower bound of them for a cell the search did not reach;
  /// `unreachable()` when no way leads there.
  double at(double x, double y) const;
  static constexpr double unreachable() { return 1e9; }

 private:
  const OccupancyGrid& grid_;
  std::vector<float> metres_;
  /// Distance up to which the search settled every cell.
  float settled_ = static_cast<float>(unreachable());
};

}  // namespace vm
