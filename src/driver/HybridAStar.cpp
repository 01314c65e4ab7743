#include "driver/HybridAStar.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <queue>

#include "driver/CostTable.h"

namespace vm {

namespace {

struct Node {
  Pose2 pose;
  /// The cosine and sine of the pose's heading.
  Facing facing;
  int layer = 0;
  double height = 0;
  double cost = 0;
  int parent = -1;
  /// +1 forward, -1 reverse, 0 for the start.
  int direction = 0;
  double steer = 0;
};

struct Open {
  double priority;
  int node;
  /// The priority holds the grid estimate only, a lower bound: the free-space estimate,
  /// dearer to work out, is added when the entry first comes to the top. Most entries
  /// never do, and the order the nodes are expanded in stays the same.
  bool bound;
  bool operator>(const Open& o) const { return priority > o.priority || (priority == o.priority && node > o.node); }
};

/// Integrates one arc of `length` metres (signed) at `steer` share of lock, as
/// `driveSegment` and `advanced` do, to the last bit; `facing` is that of `from` and
/// becomes that of the pose reached, so each piece of an arc works out one sine and cosine.
Pose2 arc(const Pose2& from, Facing& facing, double steer, double length, double radius) {
  if (std::abs(steer) < 1e-9) return {from.x + length * facing.cos, from.y + length * facing.sin, from.theta};
  const double sign = steer > 0 ? 1.0 : -1.0;
  const double turning = radius / std::abs(steer);
  const double theta = from.theta + sign * length / turning;
  const Facing to{std::cos(theta), std::sin(theta)};
  const Pose2 p{from.x + sign * turning * (to.sin - facing.sin), from.y - sign * turning * (to.cos - facing.cos),
                wrapAngle(theta)};
  facing = p.theta == theta ? to : facingOf(p);
  return p;
}

/// Largest change of ground height over one collision-check step, metres.
constexpr double kGroundStep = 0.3;

/// The ground height of a layer under a pose, or next to it where the cell itself holds none
/// (an axle just over a kerb's edge); 0 when the layer holds no ground near.
double groundOf(const FloorMap& map, const MapPose& p) {
  const OccupancyGrid& g = map.grid(p.layer);
  const int col = g.colOf(p.pose.x), row = g.rowOf(p.pose.y);
  for (int ring = 0; ring <= 2; ++ring)
    for (int dr = -ring; dr <= ring; ++dr)
      for (int dc = -ring; dc <= ring; ++dc)
        if (auto h = map.ownHeight(p.layer, col + dc, row + dr)) return *h;
  return 0;
}

}  // namespace

double distanceClearance(const CarGeometry& car) { return car.width * 0.4; }

HybridAStar::HybridAStar(const FloorMap& map, const CarFootprint& footprint, const CarGeometry& car,
                         PlannerSettings settings)
    : map_(map), footprint_(footprint), car_(car), settings_(std::move(settings)) {}

bool HybridAStar::moveTo(int& layer, double& height, const Pose2& p, Facing facing, double* spare) const {
  const auto next = map_.continueOn(layer, height, p.x, p.y, kGroundStep, height);
  if (!next) return false;
  layer = *next;
  return footprint_.fits(map_.grid(layer), p, facing, spare);
}

bool HybridAStar::pathFits(const MapPose& start, const std::vector<PathSample>& samples, int* endLayer) const {
  int layer = start.layer;
  double height = groundOf(map_, start);
  for (const PathSample& s : samples)
    if (!moveTo(layer, height, s.pose, facingOf(s.pose), nullptr)) return false;
  if (endLayer) *endLayer = layer;
  return true;
}

PlannedPath HybridAStar::plan(const MapPose& startAt, const MapPose& goalAt, const GridDistance* given) const {
  PlannedPath result;
  const Pose2& start = startAt.pose;
  const Pose2& goal = goalAt.pose;
  const double radius = car_.turnRadius;
  std::optional<GridDistance> own;
  if (!given)
    own.emplace(map_, GridDistance::Place{goal.x, goal.y, goalAt.layer}, distanceClearance(car_),
                GridDistance::Place{start.x, start.y, startAt.layer});
  const GridDistance& toGoal = given ? *given : *own;
  // A goal the car does not fit at, or that no way leads to, is found out at once, not
  // after the whole search budget.
  if (!footprint_.fits(map_.grid(goalAt.layer), goal) ||
      toGoal.at(startAt.layer, start.x, start.y) >= GridDistance::unreachable())
    return result;
  auto gridEstimate = [&](const Node& n) {
    const double grid = toGoal.at(n.layer, n.pose.x, n.pose.y);
    return grid >= GridDistance::unreachable() ? 1e4 : grid;
  };
  auto key = [&](const Pose2& p, int layer) {
    const auto col = static_cast<std::int64_t>(std::floor(p.x / settings_.latticeCell));
    const auto row = static_cast<std::int64_t>(std::floor(p.y / settings_.latticeCell));
    const double turn = (wrapAngle(p.theta) + std::numbers::pi) / (2 * std::numbers::pi);
    const auto bin = static_cast<std::int64_t>(std::floor(turn * settings_.headingBins)) % settings_.headingBins;
    return (static_cast<std::int64_t>(layer) << 56) | ((col & 0xFFFFF) << 36) | ((row & 0xFFFFF) << 16) | bin;
  };

  std::vector<Node> nodes;
  nodes.reserve(static_cast<std::size_t>(settings_.maxExpansions) * 2);
  nodes.push_back({start, facingOf(start), startAt.layer, groundOf(map_, startAt), 0, -1, 0, 0});
  CostTable bestCost;
  std::vector<Open> openStore;
  openStore.reserve(static_cast<std::size_t>(settings_.maxExpansions) * 2);
  std::priority_queue<Open, std::vector<Open>, std::greater<>> open(std::greater<>{}, std::move(openStore));
  open.push({0 + settings_.heuristicWeight * gridEstimate(nodes.front()), 0, true});
  bool added = false;
  bestCost.findOrAdd(key(start, startAt.layer), 0, added);

  const int pieces = static_cast<int>(std::ceil(settings_.step / settings_.sampleSpacing));
  const double piece = settings_.step / pieces;
  int finalNode = -1;
  std::vector<PathSample> tail;
  while (!open.empty() && result.expansions < settings_.maxExpansions) {
    const Open top = open.top();
    open.pop();
    const int at = top.node;
    const Node current = nodes[static_cast<std::size_t>(at)];
    if (bestCost.at(key(current.pose, current.layer)) < current.cost - 1e-9) continue;
    if (top.bound) {
      // The full estimate: the grid distance or the free-space car path, whichever is longer.
      double free = 0;
      if (reedsSheppLongerThan(current.pose, goal, radius, gridEstimate(current), free)) {
        open.push({current.cost + settings_.heuristicWeight * free, at, false});
        continue;
      }
    }
    ++result.expansions;

    // A direct path is tried from every node near the goal, and from every fifth farther out.
    const double away = distanceBetween(current.pose, goal);
    if (away < settings_.analyticRange && (away < settings_.analyticRange / 3 || result.expansions % 5 == 1)) {
      if (const auto rs = shortestReedsShepp(current.pose, goal, radius)) {
        // Checked sample by sample: most direct paths hit something early on.
        int layer = current.layer;
        double height = groundOf(map_, {current.pose, current.layer});
        const bool fits = visitPath(current.pose, *rs, radius, settings_.sampleSpacing, [&](const PathSample& s) {
          return moveTo(layer, height, s.pose, facingOf(s.pose), nullptr);
        });
        if (fits && layer == goalAt.layer) {
          finalNode = at;
          tail = samplePath(current.pose, *rs, radius, settings_.sampleSpacing);
          break;
        }
      }
    }

    for (int direction : {1, -1}) {
      if (direction < 0 && !settings_.allowReverse) continue;
      for (double steer : settings_.steers) {
        Pose2 p = current.pose;
        Facing heading = current.facing;
        int layer = current.layer;
        double height = current.height;
        double spareLeast = 1e9;
        bool fits = true;
        for (int i = 0; i < pieces && fits; ++i) {
          p = arc(p, heading, steer, direction * piece, radius);
          double spare = 0;
          fits = moveTo(layer, height, p, heading, &spare);
          spareLeast = std::min(spareLeast, spare);
        }
        if (!fits) continue;
        double cost = current.cost + settings_.step * (direction < 0 ? settings_.reverseFactor : 1.0);
        if (current.direction != 0 && current.direction != direction) cost += settings_.switchCost;
        cost += settings_.steerChangeCost * std::abs(steer - current.steer);
        if (spareLeast < settings_.comfortClearance)
          cost += settings_.closenessCost * settings_.step * (1 - spareLeast / settings_.comfortClearance);
        const std::int64_t k = key(p, layer);
        double& best = bestCost.findOrAdd(k, cost, added);
        if (!added) {
          if (best <= cost) continue;
          best = cost;
        }
        nodes.push_back({p, heading, layer, height, cost, at, direction, steer});
        open.push(
            {cost + settings_.heuristicWeight * gridEstimate(nodes.back()), static_cast<int>(nodes.size()) - 1, true});
      }
    }
  }
  if (finalNode < 0) return result;

  // Walk back to the start, then replay each step's arc to get evenly spaced samples.
  std::vector<int> chain;
  for (int n = finalNode; n >= 0; n = nodes[static_cast<std::size_t>(n)].parent) chain.push_back(n);
  result.samples.push_back({start, false, 0});
  for (auto it = chain.rbegin() + 1; it != chain.rend(); ++it) {
    const Node& node = nodes[static_cast<std::size_t>(*it)];
    const Node& from = nodes[static_cast<std::size_t>(node.parent)];
    Pose2 p = from.pose;
    Facing heading = facingOf(p);
    for (int i = 0; i < pieces; ++i) {
      p = arc(p, heading, node.steer, node.direction * piece, radius);
      result.samples.push_back({p, node.direction < 0, node.steer / radius});
    }
  }
  for (std::size_t i = 1; i < tail.size(); ++i) result.samples.push_back(tail[i]);
  if (result.samples.size() > 1) result.samples.front().reverse = result.samples[1].reverse;
  result.found = true;
  return result;
}

}  // namespace vm
