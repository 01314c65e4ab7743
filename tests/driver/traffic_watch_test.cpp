#include <gtest/gtest.h>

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
  for (const Case& c : cases) EXPECT_EQ(watch.blocked({c.car}, path, 0, 12), c.blocked) << c.what;
  EXPECT_FALSE(watch.blocked({}, path, 0, 12));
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

}  // namespace
}  // namespace vm
