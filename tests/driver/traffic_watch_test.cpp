#include <gtest/gtest.h>

#include <cmath>

#include "driver/StuckTraffic.h"
#include "driver/TrafficWatch.h"

namespace vm {
namespace {

/// A straight path east along y = 0 from x = 0 to 30, sampled every 0.2 m.
std::vector<PathSample> eastward() {
  std::vector<PathSample> path;
  for (int i = 0; i <= 150; ++i) path.push_back({{i * 0.2, 0, 0}, false, 0});
  return path;
}

TrafficView carAt(double x, double z, Vec3 velocity = {}, double heading = 0) {
  TrafficView car;
  car.heading = heading;
  car.position = {static_cast<float>(x), 0, static_cast<float>(z)};
  car.velocity = velocity;
  return car;
}

TEST(TrafficWatch, YieldsOnlyToCarsOnOrCrossingThePathAhead) {
  const TrafficWatch watch{CarGeometry{}};
  const auto path = eastward();
  struct Case {
    const char* what;
    TrafficView car;
    bool blocked;
  } cases[] = {
      {"standing on the path ahead", carAt(8, 0), true},
      {"standing in the next lane", carAt(8, 6), false},
      {"parked alongside, just clear of the path", carAt(8, 2.2, {}, 90), false},
      {"parked alongside, its side over the path's edge", carAt(8, 1.6, {}, 90), true},
      {"standing close beside the car, the path leading away", carAt(-1, 1.8, {}, 90), false},
      {"beyond the distance looked at", carAt(25, 0), false},
      {"behind the car", carAt(-8, 0), false},
      {"about to cross from the side", carAt(8, 10, {0, 0, -5}), true},
      {"driving away from the path", carAt(8, 5, {0, 0, 5}), false},
  };
  for (const Case& c : cases) EXPECT_EQ(watch.verdict({c.car}, path, 0, 12, path[0].pose).yield(), c.blocked) << c.what;
  EXPECT_FALSE(watch.verdict({}, path, 0, 12, path[0].pose).yield());
}

/// A car driving its route at 4 m/s from (x, z) facing `heading`, through `waypoints`.
TrafficView onRoute(double x, double z, double heading, std::vector<Pose2> waypoints) {
  const double theta = thetaOfHeading(heading);
  TrafficView car =
      carAt(x, z, {static_cast<float>(4 * std::cos(theta)), 0, static_cast<float>(4 * std::sin(theta))}, heading);
  car.runnable = true;
  car.topSpeed = 4;
  car.course.push_back({x, z, 0});
  for (const Pose2& w : waypoints) {
    Pose2& last = car.course.back();
    last.theta = std::atan2(w.y - last.y, w.x - last.x);
    car.course.push_back({w.x, w.y, last.theta});
  }
  car.cutCourse = car.course;
  return car;
}

TEST(TrafficWatch, FollowsACarAlongItsRouteRatherThanStraightOn) {
  const TrafficWatch watch{CarGeometry{}};
  const auto path = eastward();
  // Driving east 6 m south of the path: straight on it passes by, but its route turns north across the path.
  const TrafficView turningIn = onRoute(4, -6, 90, {{8, -6, 0}, {8, 10, 0}});
  EXPECT_TRUE(watch.verdict({turningIn}, path, 0, 12, path[0].pose).yield());
  // Driving north towards the path: straight on it would cross, but its route turns away first.
  const TrafficView turningAway = onRoute(8, -9, 0, {{8, -7, 0}, {-20, -7, 0}});
  EXPECT_FALSE(watch.verdict({turningAway}, path, 0, 12, path[0].pose).yield());
}

TEST(TrafficWatch, ACarThatStandsForThisOneAndBlocksItsWayIsADeadlock) {
  const CarGeometry geometry;
  const TrafficWatch watch{geometry};
  const auto path = eastward();
  // Standing braked behind this car, facing east along the same path, its trigger over this car's rear.
  TrafficView behind = onRoute(-4.6, 0, 90, {{30, 0, 0}});
  behind.velocity = {};
  behind.runnable = false;
  behind.trigger = GroundRect{{-0.9, 0, 0}, 1.5, 1.1};
  const TrafficVerdict verdict = watch.verdict({behind}, path, 0, 12, path[0].pose);
  EXPECT_TRUE(verdict.yield());
  EXPECT_TRUE(verdict.deadlock);
  // The same car braked for another car instead: this one just drives on ahead of it.
  behind.trigger = GroundRect{{-0.9, 20, 0}, 1.5, 1.1};
  EXPECT_FALSE(watch.verdict({behind}, path, 0, 12, path[0].pose).deadlock);
  // Taken for stuck, it counts as parked behind the car: not in the way.
  behind.trigger = GroundRect{{-0.9, 0, 0}, 1.5, 1.1};
  behind.stuck = true;
  behind.runnable = true;
  EXPECT_FALSE(watch.verdict({behind}, path, 0, 12, path[0].pose).yield());
}

TEST(TrafficWatch, StoppedCarsBecomeObstaclesOfAPlanningGrid) {
  const TrafficWatch watch{CarGeometry{}};
  OccupancyGrid floor(0, -10, 0.25, 80, 80);
  floor.updateClearance();
  const FloorMap map(floor);
  const FloorMap withCar = watch.withTraffic(map, {carAt(10, 0)}, 0.5);
  const OccupancyGrid& around = withCar.grid(0);
  EXPECT_TRUE(around.blocked(around.colOf(10), around.rowOf(0)));
  EXPECT_TRUE(around.blocked(around.colOf(10), around.rowOf(2.6)));  // inside the margin, across its length
  EXPECT_FALSE(around.blocked(around.colOf(10), around.rowOf(-4)));
  EXPECT_FALSE(map.grid(0).blocked(around.colOf(10), around.rowOf(0))) << "the original map is left as it was";
}

TEST(StuckTraffic, ACarFreeToDriveThatStandsForLongIsTakenForStuckUntilItMoves) {
  SceneObject* const someCar = reinterpret_cast<SceneObject*>(0x10);  // only told apart, never read
  StuckTraffic memory;
  std::vector<TrafficView> traffic{carAt(0, 0)};
  traffic[0].object = someCar;
  traffic[0].runnable = true;
  memory.mark(traffic, 10, 3);
  EXPECT_FALSE(traffic[0].stuck);
  memory.mark(traffic, 12.9, 3);
  EXPECT_FALSE(traffic[0].stuck);
  memory.mark(traffic, 13, 3);
  EXPECT_TRUE(traffic[0].stuck);
  traffic[0].velocity = {3, 0, 0};
  memory.mark(traffic, 14, 3);
  EXPECT_FALSE(traffic[0].stuck) << "it moved";
  traffic[0].velocity = {};
  traffic[0].runnable = false;
  memory.mark(traffic, 20, 3);
  EXPECT_FALSE(traffic[0].stuck) << "braked for a car in front of it, it is waiting, not stuck";
}

}  // namespace
}  // namespace vm
