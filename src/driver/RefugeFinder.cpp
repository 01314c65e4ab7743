/*
 * Lists poses on a square lattice round the car, keeps those where its footprint fits the grid and
 * the traffic watch finds it out of the way, and sorts them by distance plus a cost for turning.
 * The planner then tries the cheapest ones in turn, and the first way driven without a change of
 * direction ends the search.
 */
#include "driver/RefugeFinder.h"

#include <algorithm>
#include <cmath>

#include "driver/TrafficWatch.h"

namespace vm {

RefugeFinder::RefugeFinder(const CarGeometry& car, PlannerSettings planner, RefugeSettings settings)
    : car_(car), planner_(std::move(planner)), settings_(settings) {
  planner_.maxExpansions = settings_.expansions;
}

std::vector<PathSample> RefugeFinder::find(const FloorMap& map, const MapPose& from,
                                           const std::vector<TrafficView>& traffic) const {
  const OccupancyGrid& grid = map.grid(from.layer);
  const CarFootprint footprint(car_, settings_.clearance);
  const TrafficWatch watch(car_);
  struct Candidate {
    Pose2 pose;
    double cost;
  };
  std::vector<Candidate> candidates;
  // With the default reach 12 and spacing 1 the offsets run from -12 to 12 on both axes; the
  // distance test below cuts the square's corners off.
  const int steps = static_cast<int>(settings_.reach / settings_.spacing);
  for (int i = -steps; i <= steps; ++i) {
    for (int j = -steps; j <= steps; ++j) {
      const double dx = i * settings_.spacing, dy = j * settings_.spacing;
      const double distance = std::hypot(dx, dy);
      if (distance > settings_.reach) continue;
      for (int h = 0; h < settings_.headings; ++h) {
        const double turn = wrapAngle(2 * std::numbers::pi * h / settings_.headings);
        const Pose2 pose{from.pose.x + dx, from.pose.y + dy, wrapAngle(from.pose.theta + turn)};
        if (!footprint.fits(grid, pose) || !watch.outOfTheWay(traffic, pose, from.pose, settings_.trafficMargin))
          continue;
        // At the default turn cost, a place 3 m away turned by a quarter costs 3 + 1.5 * 1.57,
        // about 5.4, and so comes after an unturned one 5 m away.
        candidates.push_back({pose, distance + settings_.turnCost * std::abs(turn)});
      }
    }
  }
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const Candidate& a, const Candidate& b) { return a.cost < b.cost; });
  // A way driven in one sweep leaves the traffic's course at once; one that turns back
  // towards it to stand at the place is taken only when no other is found.
  const HybridAStar planner(map, footprint, car_, planner_);
  const std::size_t tries = std::min(candidates.size(), static_cast<std::size_t>(settings_.plansTried));
  std::vector<PathSample> withTurnBack;
  for (std::size_t k = 0; k < tries; ++k) {
    PlannedPath path = planner.plan(from, {candidates[k].pose, from.layer});
    if (!path.found) continue;
    const bool oneSweep = std::all_of(path.samples.begin(), path.samples.end(), [&](const PathSample& sample) {
      return sample.reverse == path.samples.front().reverse;
    });
    if (oneSweep) return std::move(path.samples);
    // Keeps just the cheapest way that changes direction, while the loop goes on looking for a
    // single sweep.
    if (withTurnBack.empty()) withTurnBack = std::move(path.samples);
  }
  return withTurnBack;
}

}  // namespace vm
