#include "driver/TrafficWatch.h"

#include <cmath>
#include <numbers>

namespace vm {

namespace {

/// Seconds of a traffic car's course that are looked at, and the step between looks.
constexpr double kForesight = 2.5;
constexpr double kLookStep = 0.25;
/// Room kept between the cars beyond their half sizes, metres.
constexpr double kGap = 0.9;

}  // namespace

bool TrafficWatch::blocked(const std::vector<TrafficView>& traffic, const std::vector<PathSample>& path,
                           std::size_t from, double lookMetres) const {
  if (traffic.empty()) return false;
  // Where the car's middle will be along the stretch looked at, every half metre.
  std::vector<Pose2> ahead;
  double travelled = 0, sinceLast = 1e9;
  for (std::size_t i = from; i < path.size() && travelled <= lookMetres; ++i) {
    if (sinceLast >= 0.5) {
      ahead.push_back(middleOf(path[i].pose, car_));
      sinceLast = 0;
    }
    if (i + 1 < path.size()) {
      const double step = distanceBetween(path[i].pose, path[i + 1].pose);
      travelled += step;
      sinceLast += step;
    }
  }
  for (const TrafficView& other : traffic) {
    const double reach = car_.width / 2 + other.length / 2 + kGap;
    for (double t = 0; t <= kForesight; t += kLookStep) {
      const double ox = other.position.x + other.velocity.x * t;
      const double oz = other.position.z + other.velocity.z * t;
      for (const Pose2& middle : ahead) {
        const double dx = middle.x - ox, dz = middle.y - oz;
        if (dx * dx + dz * dz < reach * reach) return true;
      }
    }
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
