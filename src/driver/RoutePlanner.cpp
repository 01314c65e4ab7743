#include "driver/RoutePlanner.h"

#include "driver/RouteGoals.h"

namespace vm {

std::vector<PathSample> RoutePlanner::leg(const OccupancyGrid& grid, const Pose2& from, const Pose2& to) const {
  for (double clearance : {clearance_, tightClearance_}) {
    const CarFootprint footprint(car_, clearance);
    const HybridAStar planner(grid, footprint, car_, settings_);
    PlannedPath path = planner.plan(rearAxleOf(from, car_), rearAxleOf(to, car_));
    if (path.found) return std::move(path.samples);
  }
  return {};
}

RoutePlan RoutePlanner::plan(const OccupancyGrid& grid, const Pose2& from, const std::vector<LevelBox>& gates,
                             int passed, const std::optional<LevelBox>& place, int rule) const {
  RoutePlan route;
  Pose2 at = from;
  auto append = [&](const std::vector<PathSample>& samples) {
    // A leg starts where the last one ended: skip its first sample.
    const std::size_t skip = route.samples.empty() ? 0 : 1;
    route.samples.insert(route.samples.end(), samples.begin() + static_cast<std::ptrdiff_t>(skip), samples.end());
  };
  for (int i = std::max(passed, 0); i < static_cast<int>(gates.size()); ++i) {
    const Pose2 goal = checkpointGoal(gates[static_cast<std::size_t>(i)], at);
    const std::vector<PathSample> samples = leg(grid, at, goal);
    if (samples.empty()) return route;
    append(samples);
    route.crossings.push_back({route.samples.size() - 1, i + 1});
    at = goal;
  }
  if (place) {
    const ParkingGoal parking = parkingGoal(*place, rule, car_, at);
    const std::vector<PathSample> samples = leg(grid, at, parking.middle);
    if (samples.empty()) return route;
    append(samples);
    at = parking.middle;
    route.parkingMargin = parking.wheelMargin;
  }
  route.parkedMiddle = at;
  route.complete = true;
  return route;
}

}  // namespace vm
