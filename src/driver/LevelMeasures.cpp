#include "driver/LevelMeasures.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>

#include "driver/Driver.h"
#include "driver/LevelReader.h"
#include "driver/LevelSurvey.h"
#include "driver/RoutePlanner.h"
#include "platform/core/Engine.h"

namespace vm {

namespace {

/// Height between the floors of the car park, metres.
constexpr double kFloorHeight = 4.3;
/// Reference figures of the score: a level asking this much of one measure scores 1 on
/// it. Each is the median of that measure over the thirty levels when the score was
/// fixed (crossings over the traffic modes, floors over the levels that climb).
constexpr double kRouteReference = 130;
constexpr double kChangesReference = 2;
constexpr double kCrossingsReference = 2.5;
constexpr double kFloorsReference = 1;
/// Room counts as tightness below `kRoomyMetres`: a tightness of 1 is `kTightReference`
/// metres short of it, about the median narrowest room of the thirty levels (0.38 m).
constexpr double kRoomyMetres = 1;
constexpr double kTightReference = 0.6;
/// Seconds of the level run before the traffic's courses are read.
constexpr double kTrafficSettles = 1;

/// The most room the body has at `rear` on any layer holding ground there (a pose of the
/// route does not say which floor it is on).
double roomAt(const FloorMap& map, const CarFootprint& body, const Pose2& rear) {
  double best = -1;
  const OccupancyGrid& shape = map.grid(0);
  for (int layer = 0; layer < map.layers(); ++layer)
    if (map.ownHeight(layer, shape.colOf(rear.x), shape.rowOf(rear.y)))
      best = std::max(best, body.spare(map.grid(layer), rear));
  return best;
}

/// The room the body has at `rear` on the floor whose ground lies nearest `height`: a bay
/// on a deck is measured among its own neighbours, not on an emptier floor above or below.
double roomOnFloor(const FloorMap& map, const CarFootprint& body, const Pose2& rear, double height) {
  const std::optional<int> layer = map.layerAt(rear.x, rear.y, height);
  return layer ? body.spare(map.grid(*layer), rear) : roomAt(map, body, rear);
}

bool segmentsCross(double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy) {
  auto side = [](double px, double py, double qx, double qy, double rx, double ry) {
    return (qx - px) * (ry - py) - (qy - py) * (rx - px);
  };
  const double d1 = side(cx, cy, dx, dy, ax, ay), d2 = side(cx, cy, dx, dy, bx, by);
  const double d3 = side(ax, ay, bx, by, cx, cy), d4 = side(ax, ay, bx, by, dx, dy);
  return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0));
}

std::vector<double> ranks(const std::vector<double>& v) {
  std::vector<std::size_t> order(v.size());
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return v[a] < v[b]; });
  std::vector<double> rank(v.size());
  for (std::size_t i = 0; i < order.size();) {
    std::size_t j = i;
    while (j + 1 < order.size() && v[order[j + 1]] == v[order[i]]) ++j;
    for (std::size_t k = i; k <= j; ++k) rank[order[k]] = (static_cast<double>(i + j) / 2) + 1;
    i = j + 1;
  }
  return rank;
}

}  // namespace

LevelMeasures measureLevel(Engine& engine) {
  const DriverSettings settings;
  const LevelReader level(engine);
  const CarGeometry car = level.carGeometry();
  const FloorMap map = surveyLevel(engine, settings.scan, settings.scanBorder);
  const RoutePlanner planner(car, settings.planner, settings.clearance, settings.tightClearance);
  const std::vector<LevelBox> gates = level.checkpoints();
  const auto place = level.parkingPlace();
  const RoutePlan plan =
      planner.plan(map, *level.carMiddle(), level.carPosition()->y, gates, 0, place, level.headingRule());

  LevelMeasures m;
  m.planned = plan.complete;
  const CarFootprint body(car, 0);
  m.narrowestMetres = std::numeric_limits<double>::infinity();
  for (std::size_t i = 0; i < plan.samples.size(); ++i) {
    const PathSample& s = plan.samples[i];
    if (i > 0) {
      const PathSample& before = plan.samples[i - 1];
      m.routeMetres += std::hypot(s.pose.x - before.pose.x, s.pose.y - before.pose.y);
      m.directionChanges += s.reverse != before.reverse ? 1 : 0;
    }
    if (const double room = roomAt(map, body, s.pose); room >= 0) m.narrowestMetres = std::min(m.narrowestMetres, room);
  }
  if (!std::isfinite(m.narrowestMetres)) m.narrowestMetres = 0;
  if (plan.complete && place)
    m.bayMetres =
        std::max(0.0, roomOnFloor(map, body, rearAxleOf(plan.parkedMiddle, car), place->center.y - place->size.y / 2));

  // Lanes crossed: each traffic course against the plan, a few metres at a time. The
  // cars take up their routes once the level has begun.
  engine.runFor(kTrafficSettles);
  constexpr std::size_t kStride = 8;
  for (const TrafficView& traffic : level.traffic()) {
    for (std::size_t i = kStride; i < plan.samples.size(); i += kStride) {
      const Pose2 a = plan.samples[i - kStride].pose, b = plan.samples[i].pose;
      for (std::size_t k = 1; k < traffic.course.size(); ++k) {
        const Pose2 c = traffic.course[k - 1], d = traffic.course[k];
        if (segmentsCross(a.x, a.y, b.x, b.y, c.x, c.y, d.x, d.y)) ++m.trafficCrossings;
      }
    }
  }

  double before = level.carPosition()->y;
  auto climb = [&](const LevelBox& box) {
    const double ground = box.center.y - box.size.y / 2;
    m.floorsClimbed += static_cast<int>(std::lround(std::abs(ground - before) / kFloorHeight));
    before = ground;
  };
  for (const LevelBox& gate : gates) climb(gate);
  if (place) climb(*place);
  m.score = difficultyScore(m);
  return m;
}

double difficultyScore(const LevelMeasures& m) {
  auto tightness = [](double room) { return std::max(0.0, kRoomyMetres - room) / kTightReference; };
  const double terms[] = {
      m.routeMetres / kRouteReference, m.directionChanges / kChangesReference,   tightness(m.narrowestMetres),
      tightness(m.bayMetres),          m.trafficCrossings / kCrossingsReference, m.floorsClimbed / kFloorsReference,
  };
  double sum = 0;
  for (double t : terms) sum += t;
  return sum / static_cast<double>(std::size(terms));
}

double rankCorrelation(const std::vector<double>& x, const std::vector<double>& y) {
  const std::size_t n = std::min(x.size(), y.size());
  if (n < 2) return 0;
  const std::vector<double> rx = ranks({x.begin(), x.begin() + static_cast<std::ptrdiff_t>(n)});
  const std::vector<double> ry = ranks({y.begin(), y.begin() + static_cast<std::ptrdiff_t>(n)});
  const double mean = (static_cast<double>(n) + 1) / 2;
  double sxy = 0, sxx = 0, syy = 0;
  for (std::size_t i = 0; i < n; ++i) {
    sxy += (rx[i] - mean) * (ry[i] - mean);
    sxx += (rx[i] - mean) * (rx[i] - mean);
    syy += (ry[i] - mean) * (ry[i] - mean);
  }
  return sxx > 0 && syy > 0 ? sxy / std::sqrt(sxx * syy) : 0;
}

}  // namespace vm
