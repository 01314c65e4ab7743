#include "driver/CarFootprint.h"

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
  for (int r = grid.rowOf(y0); r <= grid.rowOf(y1); ++r) {
    for (int col = grid.colOf(x0); col <= grid.colOf(x1); ++col) {
      if (!grid.blocked(col, r)) continue;
      const double dx = grid.centerX(col) - p.x, dy = grid.centerY(r) - p.y;
      const double along = c * dx + s * dy, across = -s * dx + c * dy;
      if (along >= back && along <= front && std::abs(across) <= side) return false;
    }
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
