#include <gtest/gtest.h>

#include "driver/RefugeFinder.h"
#include "driver/TrafficWatch.h"

namespace vm {
namespace {

/// A lane 5 m wide running east along y = 0 from x = -10 to 30; `bay` adds a recess on
/// its north side at x 6..13, 5 m deep.
FloorMap lane(bool bay) {
  OccupancyGrid grid(-10, -15, 0.25, 160, 120);
  for (int r = 0; r < grid.rows(); ++r)
    for (int c = 0; c < grid.cols(); ++c) {
      const double x = grid.centerX(c), y = grid.centerY(r);
      const bool inLane = std::abs(y) <= 2.5;
      const bool inBay = bay && x >= 6 && x <= 13 && y > 2.5 && y <= 7.5;
      grid.setBlocked(c, r, !inLane && !inBay);
    }
  grid.updateClearance();
  return FloorMap(grid);
}

/// A traffic car standing braked right behind a car whose rear axle is at the origin,
/// facing east along the lane, its trigger over that car's rear.
TrafficView waitingBehind() {
  TrafficView car;
  car.position = {-4.6f, 0, 0};
  car.heading = 90;
  car.topSpeed = 4;
  car.trigger = GroundRect{{-0.9, 0, 0}, 1.5, 1.1};
  car.course = {{-4.6, 0, 0}, {30, 0, 0}};
  car.cutCourse = car.course;
  return car;
}

TEST(RefugeFinder, DrivesIntoTheOnlyRecessOutOfTheWayOfACarThatWaits) {
  const CarGeometry car;
  const Pose2 here{0, 0, 0};
  const std::vector<TrafficView> traffic{waitingBehind()};
  const FloorMap map = TrafficWatch(car).withTraffic(lane(true), traffic, 0.15);
  const std::vector<PathSample> way = RefugeFinder(car, PlannerSettings{}).find(map, {here, 0}, traffic);
  ASSERT_FALSE(way.empty());
  const Pose2 end = way.back().pose;
  EXPECT_TRUE(TrafficWatch(car).outOfTheWay(traffic, end, here, 0.4));
  const Pose2 middle = middleOf(end, car);
  EXPECT_GT(middle.y, 2.5) << "it stands in the recess";
  EXPECT_GT(middle.x, 6);
  EXPECT_LT(middle.x, 13);
}

TEST(RefugeFinder, FindsNoneWhereTheLaneHasNoRoomBeside) {
  const CarGeometry car;
  const std::vector<TrafficView> traffic{waitingBehind()};
  const FloorMap map = TrafficWatch(car).withTraffic(lane(false), traffic, 0.15);
  EXPECT_TRUE(RefugeFinder(car, PlannerSettings{}).find(map, {{0, 0, 0}, 0}, traffic).empty());
}

}  // namespace
}  // namespace vm
