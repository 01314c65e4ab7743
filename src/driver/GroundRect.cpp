#include "driver/GroundRect.h"

#include <array>
#include <cmath>

#include "driver/CarFootprint.h"

namespace vm {

namespace {

/// Half the extent of `r` along the unit direction (ux, uy).
double halfExtentAlong(const GroundRect& r, double ux, double uy) {
  const double c = std::cos(r.middle.theta), s = std::sin(r.middle.theta);
  return r.halfLength * std::abs(c * ux + s * uy) + r.halfWidth * std::abs(-s * ux + c * uy);
}

}  // namespace

bool overlap(const GroundRect& a, const GroundRect& b) {
  // Two rectangles are apart exactly when one of their four edge directions separates them.
  const double dx = b.middle.x - a.middle.x, dy = b.middle.y - a.middle.y;
  const std::array<double, 4> angles{a.middle.theta, a.middle.theta + std::numbers::pi / 2, b.middle.theta,
                                     b.middle.theta + std::numbers::pi / 2};
  for (double angle : angles) {
    const double ux = std::cos(angle), uy = std::sin(angle);
    if (std::abs(dx * ux + dy * uy) > halfExtentAlong(a, ux, uy) + halfExtentAlong(b, ux, uy)) return false;
  }
  return true;
}

GroundRect bodyOf(const Pose2& rearAxle, const CarGeometry& car) {
  return {middleOf(rearAxle, car), car.length / 2, car.width / 2};
}

}  // namespace vm
