#include "driver/CarFootprint.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vm {

CarFootprint::CarFootprint(const CarGeometry& car, double margin) : margin_(margin) {
  // Enough circles that each covers a stretch half as long as the car is wide, so
  // that the circles stick out little beyond the body's sides.
  const int count = std::max(2, static_cast<int>(std::ceil(2 * car.length / car.width)));
  const double stretch = car.length / count;
  const double radius = std::hypot(stretch / 2, car.width / 2);
  const double rearEnd = car.centerAhead - car.length / 2;
  for (int i = 0; i < count; ++i) circles_.push_back({rearEnd + stretch * (i + 0.5), radius});
  rearEnd_ = rearEnd;
  frontEnd_ = rearEnd + car.length;
  halfWidth_ = car.width / 2;
  overhang_ = radius - stretch / 2;
}

bool CarFootprint::rectangleClear(const OccupancyGrid& grid, const Pose2& p, Facing facing) const {
  const double c = facing.cos, s = facing.sin;
  // A blocked cell is a square: it touches the grown body when its centre lies within
  // half a cell (along each axis of the body, at worst its half diagonal) of it.
  const double grow = margin_ + grid.cellSize() * 0.71;
  const double back = rearEnd_ - grow, front = frontEnd_ + grow, side = halfWidth_ + grow;
  // Only the cells under the grown body's own bounds can hold a centre inside it.
  const double spanX = std::abs(s) * side, spanY = std::abs(c) * side;
  const double x0 = p.x + std::min(c * back, c * front) - spanX, x1 = p.x + std::max(c * back, c * front) + spanX;
  const double y0 = p.y + std::min(s * back, s * front) - spanY, y1 = p.y + std::max(s * back, s * front) + spanY;
  auto inside = [&](int col, int r) {
    const double dx = grid.centerX(col) - p.x, dy = grid.centerY(r) - p.y;
    const double along = c * dx + s * dy, across = -s * dx + c * dy;
    return along >= back && along <= front && std::abs(across) <= side;
  };
  // Whether any blocked cell's centre lies inside, whatever order the cells are looked at
  // in: the grid's own cells row by row as they lie in memory, and the cells beyond its
  // edge (all blocked) apart.
  const int c0 = grid.colOf(x0), c1 = grid.colOf(x1);
  const int first = std::max(c0, 0), last = std::min(c1, grid.cols() - 1);
  for (int r = grid.rowOf(y0); r <= grid.rowOf(y1); ++r) {
    if (r < 0 || r >= grid.rows()) {
      for (int col = c0; col <= c1; ++col)
        if (inside(col, r)) return false;
      continue;
    }
    for (int col = c0; col <= c1 && col < 0; ++col)
      if (inside(col, r)) return false;
    for (int col = std::max(c0, grid.cols()); col <= c1; ++col)
      if (inside(col, r)) return false;
    const std::uint8_t* blocked = grid.blockedRow(r);
    for (int col = first; col <= last; ++col)
      if (blocked[col] != 0 && inside(col, r)) return false;
  }
  return true;
}

double CarFootprint::spare(const OccupancyGrid& grid, const Pose2& p, Facing facing) const {
  const double c = facing.cos, s = facing.sin;
  double least = std::numeric_limits<double>::infinity();
  // A cell's clearance is measured between cell centres: half a cell is lost to rounding.
  const double rounding = grid.cellSize() * 0.75;
  for (const Circle& circle : circles_) {
    const double free = grid.clearance(p.x + c * circle.ahead, p.y + s * circle.ahead);
    least = std::min(least, free - circle.radius - margin_ - rounding);
  }
  return least;
}

bool CarFootprint::fits(const OccupancyGrid& grid, const Pose2& p, Facing facing, double* circleSpare) const {
  const double circles = spare(grid, p, facing);
  if (circleSpare) *circleSpare = circles;
  if (circles >= 0) return true;
  if (circles < -overhang_ - grid.cellSize()) return false;
  return rectangleClear(grid, p, facing);
}

Pose2 rearAxleOf(const Pose2& middle, const CarGeometry& car) { return advanced(middle, -car.centerAhead); }
Pose2 middleOf(const Pose2& rearAxle, const CarGeometry& car) { return advanced(rearAxle, car.centerAhead); }

}  // namespace vm
