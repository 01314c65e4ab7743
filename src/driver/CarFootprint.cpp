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
}

double CarFootprint::spare(const OccupancyGrid& grid, const Pose2& p) const {
  const double c = std::cos(p.theta), s = std::sin(p.theta);
  double least = std::numeric_limits<double>::infinity();
  // A cell's clearance is measured between cell centres: half a cell is lost to rounding.
  const double rounding = grid.cellSize() * 0.75;
  for (const Circle& circle : circles_) {
    const double free = grid.clearance(p.x + c * circle.ahead, p.y + s * circle.ahead);
    least = std::min(least, free - circle.radius - margin_ - rounding);
  }
  return least;
}

bool CarFootprint::fits(const OccupancyGrid& grid, const Pose2& p) const { return spare(grid, p) >= 0; }

Pose2 rearAxleOf(const Pose2& middle, const CarGeometry& car) { return advanced(middle, -car.centerAhead); }
Pose2 middleOf(const Pose2& rearAxle, const CarGeometry& car) { return advanced(rearAxle, car.centerAhead); }

}  // namespace vm
