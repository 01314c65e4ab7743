#include "driver/TrafficWatch.h"

#include <cmath>
#include <numbers>

namespace vm {

namespace {

/// Seconds of a traffic car's course that are looked at, and the step between looks.
constexpr double kForesight = 2.5;
constexpr double kLookStep = 0.25;
/// Room kept from a moving car, and from a standing one, beyond the two cars' bodies, metres.
constexpr double kMovingGap = 0.9;
constexpr double kStandingGap = 0.2;

/// How deep the point lies inside the other car's body at `t` seconds from now, grown by
/// `grow` metres (negative: outside it).
double depthInside(const TrafficView& other, double t, double grow, double x, double z) {
  const double heading = other.heading * std::numbers::pi / 180;
  const double fx = std::sin(heading), fz = std::cos(heading);
  const double dx = x - (other.position.x + other.velocity.x * t);
  const double dz = z - (other.position.z + other.velocity.z * t);
  const double along = dx * fx + dz * fz, across = dx * fz - dz * fx;
  return std::min(other.length / 2 + grow - std::abs(along), other.width / 2 + grow - std::abs(across));
}

/// Points that stand for the car's body: along its axis, each for a disc as wide as the car.
constexpr int kPointsPerPose = 3;

}  // namespace

bool TrafficView::standing() const { return std::hypot(velocity.x, velocity.z) < kStandingSpeed; }

bool TrafficWatch::blocked(const std::vector<TrafficView>& traffic, const std::vector<PathSample>& path,
                           std::size_t from, double lookMetres) const {
  if (traffic.empty()) return false;
  // Where the car's body will be along the stretch looked at, every half metre: points
  // along its axis, each standing for a disc as wide as the car.
  std::vector<Pose2> ahead;
  double travelled = 0, sinceLast = 1e9;
  for (std::size_t i = from; i < path.size() && travelled <= lookMetres; ++i) {
    if (sinceLast >= 0.5) {
      const Pose2 middle = middleOf(path[i].pose, car_);
      const double half = std::max(0.0, car_.length / 2 - car_.width / 2);
      static_assert(kPointsPerPose == 3);
      for (double offset : {-half, 0.0, half}) ahead.push_back(advanced(middle, offset));
      sinceLast = 0;
    }
    if (i + 1 < path.size()) {
      const double step = distanceBetween(path[i].pose, path[i + 1].pose);
      travelled += step;
      sinceLast += step;
    }
  }
  for (const TrafficView& other : traffic) {
    if (other.standing()) {
      // A car standing close by (one that stopped for this car, say) is in the way only
      // where the path leads deeper towards it than the car already stands.
      const double grow = car_.width / 2 + kStandingGap;
      double now = 0;
      for (int i = 0; i < kPointsPerPose && i < static_cast<int>(ahead.size()); ++i)
        now = std::max(now, depthInside(other, 0, grow, ahead[static_cast<std::size_t>(i)].x,
                                        ahead[static_cast<std::size_t>(i)].y));
      for (const Pose2& point : ahead)
        if (depthInside(other, 0, grow, point.x, point.y) > now + 0.05) return true;
      continue;
    }
    const double grow = car_.width / 2 + kMovingGap;
    for (double t = 0; t <= kForesight; t += kLookStep)
      for (const Pose2& point : ahead)
        if (depthInside(other, t, grow, point.x, point.y) >= 0) return true;
  }
  return false;
}

FloorMap TrafficWatch::withTraffic(const FloorMap& map, const std::vector<TrafficView>& traffic, double margin) const {
  FloorMap copy = map;
  for (const TrafficView& other : traffic) {
    const auto layer = map.layerAt(other.position.x, other.position.z, other.position.y);
    if (!layer) continue;
    OccupancyGrid& grid = copy.grid(*layer);
    const double heading = other.heading * std::numbers::pi / 180;
    const double fx = std::sin(heading), fz = std::cos(heading);
    const double halfL = other.length / 2 + margin, halfW = other.width / 2 + margin;
    const double reach = std::hypot(halfL, halfW);
    for (int r = grid.rowOf(other.position.z - reach); r <= grid.rowOf(other.position.z + reach); ++r) {
      for (int c = grid.colOf(other.position.x - reach); c <= grid.colOf(other.position.x + reach); ++c) {
        const double dx = grid.centerX(c) - other.position.x, dz = grid.centerY(r) - other.position.z;
        const double along = dx * fx + dz * fz, across = dx * fz - dz * fx;
        if (std::abs(along) <= halfL && std::abs(across) <= halfW) grid.setBlocked(c, r, true);
      }
    }
    grid.updateClearance();
  }
  return copy;
}

}  // namespace vm
