#include "driver/RoutePlanner.h"

#include <algorithm>
#include <limits>

#include "driver/RouteGoals.h"

namespace vm {

namespace {

/// The layer of the ground at (x, z) nearest `height`; layer 0 where no layer holds ground there.
int layerNear(const FloorMap& map, double x, double z, double height) { return map.layerAt(x, z, height).value_or(0); }

/// Height of the floor under a checkpoint volume or a parking place: its bottom face.
double groundUnder(const LevelBox& box) { return box.center.y - box.size.y / 2; }

/// Parking headings searched for a way in before the plan gives up on the place.
constexpr int kParkingSearches = 3;

}  // namespace

const GridDistance& RoutePlanner::distanceTo(const FloorMap& map, double x, double y, int layer,
                                             const GridDistance::Place& from) const {
  if (cachedMap_ != &map) {
    distances_.clear();
    cachedMap_ = &map;
    lattice_ = std::make_unique<DistanceLattice>(map, distanceClearance(car_));
  }
  const OccupancyGrid& shape = map.grid(0);
  auto& slot = distances_[{layer, shape.colOf(x), shape.rowOf(y)}];
  // The search spreads only as far as a way from `from` needs; a later plan from farther off searches again.
  if (!slot || !slot->covers(from.layer, from.x, from.y))
    slot = std::make_unique<GridDistance>(*lattice_, GridDistance::Place{x, y, layer}, from);
  return *slot;
}

std::vector<PathSample> RoutePlanner::leg(const FloorMap& map, const Pose2& from, int fromLayer, const Pose2& to,
                                          int toLayer, int& stepsLeft) const {
  const Pose2 goal = rearAxleOf(to, car_);
  const Pose2 start = rearAxleOf(from, car_);
  const GridDistance& toGoal = distanceTo(map, goal.x, goal.y, toLayer, {start.x, start.y, fromLayer});
  for (double clearance : {clearance_, tightClearance_}) {
    if (stepsLeft <= 0) break;
    PlannerSettings search = settings_;
    search.maxExpansions = std::min(search.maxExpansions, stepsLeft);
    const CarFootprint footprint(car_, clearance);
    const HybridAStar planner(map, footprint, car_, std::move(search));
    PlannedPath path = planner.plan({rearAxleOf(from, car_), fromLayer}, {goal, toLayer}, &toGoal);
    stepsLeft -= path.expansions;
    if (path.found) return std::move(path.samples);
  }
  return {};
}

RoutePlan RoutePlanner::plan(const FloorMap& map, const Pose2& from, double fromHeight,
                             const std::vector<LevelBox>& gates, int passed, const std::optional<LevelBox>& place,
                             int rule) const {
  RoutePlan route;
  int stepsLeft = planExpansions_.value_or(std::numeric_limits<int>::max());
  Pose2 at = from;
  const Pose2 rear = rearAxleOf(from, car_);
  int atLayer = layerNear(map, rear.x, rear.y, fromHeight);
  auto append = [&](const std::vector<PathSample>& samples) {
    // A leg starts where the last one ended: skip its first sample.
    const std::size_t skip = route.samples.empty() ? 0 : 1;
    route.samples.insert(route.samples.end(), samples.begin() + static_cast<std::ptrdiff_t>(skip), samples.end());
  };
  for (int i = std::max(passed, 0); i < static_cast<int>(gates.size()); ++i) {
    const LevelBox& gate = gates[static_cast<std::size_t>(i)];
    std::vector<PathSample> samples;
    Pose2 goal;
    int goalLayer = 0;
    for (const Pose2& candidate : checkpointGoals(gate, at, car_)) {
      const Pose2 goalRear = rearAxleOf(candidate, car_);
      goal = candidate;
      goalLayer = layerNear(map, goalRear.x, goalRear.y, groundUnder(gate));
      samples = leg(map, at, atLayer, goal, goalLayer, stepsLeft);
      if (!samples.empty()) break;
    }
    if (samples.empty()) return route;
    append(samples);
    route.crossings.push_back({route.samples.size() - 1, i + 1});
    at = goal;
    atLayer = goalLayer;
  }
  if (place) {
    // The best heading the body stands at with the usual clearance from the place's
    // neighbours, then the best it fits at only tightly: a body angled into a narrow bay
    // leaves the follower no room for error. A search is only spent on a goal the body fits at.
    const std::vector<ParkingGoal> goals = parkingGoals(*place, rule, car_, at);
    std::vector<bool> tried(goals.size(), false);
    std::vector<PathSample> samples;
    int searches = 0;
    for (double room : {clearance_, tightClearance_}) {
      const CarFootprint body(car_, room);
      for (std::size_t i = 0; i < goals.size() && samples.empty() && searches < kParkingSearches; ++i) {
        const Pose2 goalRear = rearAxleOf(goals[i].middle, car_);
        const int goalLayer = layerNear(map, goalRear.x, goalRear.y, groundUnder(*place));
        if (tried[i] || !body.fits(map.grid(goalLayer), goalRear)) continue;
        tried[i] = true;
        ++searches;
        samples = leg(map, at, atLayer, goals[i].middle, goalLayer, stepsLeft);
        if (!samples.empty()) {
          at = goals[i].middle;
          route.parkingMargin = goals[i].wheelMargin;
        }
      }
    }
    if (samples.empty()) return route;
    append(samples);
  }
  route.parkedMiddle = at;
  route.complete = true;
  return route;
}

}  // namespace vm
