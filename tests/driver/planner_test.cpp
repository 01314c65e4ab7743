#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <random>
#include <vector>

#include "driver/HybridAStar.h"
#include "driver/RouteGoals.h"
#include "driver/RoutePlanner.h"
#include "vehicles/CarCollision.h"

namespace vm {
namespace {

/// An empty 40 x 30 m floor, its corner at (-10, -15).
OccupancyGrid openFloor() { return OccupancyGrid(-10, -15, 0.25, 160, 120); }

void blockBox(OccupancyGrid& grid, double x0, double y0, double x1, double y1) {
  for (int r = grid.rowOf(y0); r <= grid.rowOf(y1); ++r)
    for (int c = grid.colOf(x0); c <= grid.colOf(x1); ++c) grid.setBlocked(c, r, true);
}

CarGeometry sedan() {
  CarGeometry car;
  car.length = 4.4;
  car.width = 1.8;
  car.wheelBase = 2.8;
  car.centerAhead = 1.4;
  car.turnRadius = 5;
  return car;
}

TEST(OccupancyGrid, ClearanceIsTheDistanceToTheNearestBlockedCell) {
  OccupancyGrid grid(0, 0, 1, 20, 20);
  grid.setBlocked(5, 5, true);
  grid.updateClearance();
  EXPECT_EQ(grid.clearance(5.5, 5.5), 0);
  EXPECT_NEAR(grid.clearance(8.5, 5.5), 3, 1e-6);
  EXPECT_NEAR(grid.clearance(8.5, 9.5), 5, 1e-6);  // 3-4-5 to the blocked cell
  EXPECT_NEAR(grid.clearance(0.5, 12.5), 1, 1e-6) << "the grid's edge counts as blocked";
  EXPECT_EQ(grid.clearance(-3, 4), 0) << "outside the grid is blocked";
}

// Against every blocked cell and the edge, one by one, on grids of every shape.
TEST(OccupancyGrid, EveryCellsClearanceIsExactlyTheDistanceToItsNearestBlockedCellOrTheEdge) {
  struct Shape {
    int cols, rows;
    double blockedShare;
    /// Cells along the west and south edges blocked whole: the free cells lie off the edge.
    int blockedBand = 0;
  };
  std::mt19937 random(7);
  for (const Shape& shape : {Shape{37, 23, 0.05}, Shape{9, 61, 0.02}, Shape{1, 15, 0.1}, Shape{30, 30, 0},
                             Shape{40, 30, 0.03, 7}, Shape{12, 12, 1}}) {
    SCOPED_TRACE(testing::Message() << shape.cols << " x " << shape.rows);
    OccupancyGrid grid(2, -3, 0.25, shape.cols, shape.rows);
    std::bernoulli_distribution blocks(shape.blockedShare);
    for (int r = 0; r < shape.rows; ++r)
      for (int c = 0; c < shape.cols; ++c)
        grid.setBlocked(c, r, blocks(random) || c < shape.blockedBand || r < shape.blockedBand);
    grid.updateClearance();
    int wrong = 0;
    for (int r = 0; r < shape.rows; ++r)
      for (int c = 0; c < shape.cols; ++c) {
        if (grid.blocked(c, r)) continue;
        // The edge: the ring of cells just outside the grid.
        double nearest = std::min({c + 1, r + 1, shape.cols - c, shape.rows - r});
        for (int br = 0; br < shape.rows; ++br)
          for (int bc = 0; bc < shape.cols; ++bc)
            if (grid.blocked(bc, br)) nearest = std::min(nearest, std::hypot(bc - c, br - r));
        wrong += grid.cellClearance(c, r) == static_cast<float>(nearest * 0.25) ? 0 : 1;
      }
    EXPECT_EQ(wrong, 0);
  }
}

TEST(HybridAStar, FindsAWayAroundAWallAndEndsAtTheGoal) {
  OccupancyGrid grid = openFloor();
  blockBox(grid, 8, -15, 9, 6);  // a wall across the way, open only at the far side
  grid.updateClearance();
  const CarGeometry car = sedan();
  const CarFootprint footprint(car, 0.2);
  const FloorMap map(grid);
  const HybridAStar planner(map, footprint, car);
  const Pose2 start{0, -8, 0}, goal{20, -8, 0};
  const PlannedPath path = planner.plan({start, 0}, {goal, 0});
  ASSERT_TRUE(path.found);
  EXPECT_TRUE(planner.pathFits({start, 0}, path.samples));
  const Pose2 end = path.samples.back().pose;
  EXPECT_NEAR(end.x, goal.x, 1e-6);
  EXPECT_NEAR(end.y, goal.y, 1e-6);
  double farthest = -1e9;
  for (const PathSample& s : path.samples) farthest = std::max(farthest, s.pose.y);
  EXPECT_GT(farthest, 6) << "the path goes round the wall's end";
}

TEST(HybridAStar, BacksIntoABayThatFacesOut) {
  // A bay 3 m wide and 6 m deep, open to the south; the car must end in it facing south (out).
  OccupancyGrid grid = openFloor();
  blockBox(grid, 4, 4, 4.75, 10);   // west side
  blockBox(grid, 8.25, 4, 9, 10);   // east side
  blockBox(grid, 4, 10, 9, 10.75);  // back wall
  grid.updateClearance();
  const CarGeometry car = sedan();
  const CarFootprint footprint(car, 0.05);
  const FloorMap map(grid);
  const HybridAStar planner(map, footprint, car);
  const Pose2 parkedMiddle{6.5, 7.2, -std::numbers::pi / 2};
  const MapPose start{rearAxleOf({-4, -6, 0}, car), 0};
  const PlannedPath path = planner.plan(start, {rearAxleOf(parkedMiddle, car), 0});
  ASSERT_TRUE(path.found);
  EXPECT_TRUE(planner.pathFits(start, path.samples));
  EXPECT_TRUE(path.samples.back().reverse) << "the car enters the bay backwards";
  const Pose2 end = middleOf(path.samples.back().pose, car);
  EXPECT_NEAR(end.x, parkedMiddle.x, 1e-6);
  EXPECT_NEAR(end.y, parkedMiddle.y, 1e-6);
}

TEST(HybridAStar, ReportsNoPathIntoAClosedRoom) {
  OccupancyGrid grid = openFloor();
  blockBox(grid, 10, -3, 20, -2.5);
  blockBox(grid, 10, 6.5, 20, 7);
  blockBox(grid, 10, -3, 10.5, 7);
  blockBox(grid, 19.5, -3, 20, 7);
  grid.updateClearance();
  const CarGeometry car = sedan();
  const CarFootprint footprint(car, 0.1);
  PlannerSettings settings;
  settings.maxExpansions = 3000;
  const FloorMap map(grid);
  const HybridAStar planner(map, footprint, car, settings);
  const PlannedPath path = planner.plan({{0, -10, 0}, 0}, {{15, 2, 0}, 0});
  EXPECT_FALSE(path.found);
  EXPECT_EQ(path.expansions, 0) << "no way leads in: the search need not start";
  // A goal inside a wall is refused at once too.
  const PlannedPath intoWall = planner.plan({{0, -10, 0}, 0}, {{15, -2.75, 0}, 0});
  EXPECT_FALSE(intoWall.found);
  EXPECT_EQ(intoWall.expansions, 0);
}

TEST(RouteGoals, ParkingPutsAllWheelsOnThePlaceAtAnAcceptedHeading) {
  const CarGeometry car = sedan();  // wheels 2.8 m apart, track 1.5 m: fits across 3 m
  LevelBox place;
  place.center = {10, 0, 20};
  place.heading = 90;  // long side along +X
  place.size = {3, 0.05, 5.5};
  const Pose2 from = poseOf({-10, 0, 20}, 90);
  for (int rule : {0, -1, 180, 270}) {
    const ParkingGoal goal = parkingGoal(place, rule, car, from);
    EXPECT_TRUE(CarCollision::headingPasses(rule, static_cast<int>(headingOfTheta(goal.middle.theta))))
        << "rule " << rule;
    EXPECT_GT(goal.wheelMargin, 0) << "rule " << rule;
  }
  // A long pickup does not fit across the place: the margin says so.
  CarGeometry pickup = car;
  pickup.wheelBase = 3.1;
  EXPECT_LT(parkingGoal(place, 180, pickup, from).wheelMargin, 0);
  // Any heading goes: the car parks along the place, driving in forwards.
  const ParkingGoal any = parkingGoal(place, 0, car, from);
  EXPECT_NEAR(any.middle.x, 10, 1e-6);
  EXPECT_NEAR(any.middle.y, 20, 1e-6);
}

TEST(RoutePlanner, ParksStraightBetweenNeighboursWhenTheHeadingThatSuitsTheApproachDoesNotFit) {
  // A bay between two parked cars and a back wall, open to the north, about 35 cm to spare either
  // side of a straight body. The car comes from the north-west: a heading turned towards it
  // keeps every wheel on the place but puts a corner of the body into a neighbour.
  OccupancyGrid grid = openFloor();
  blockBox(grid, 6.7, -3, 8.7, 3);
  blockBox(grid, 11.3, -3, 13.3, 3);
  blockBox(grid, 6.7, -3.75, 13.3, -3);
  grid.updateClearance();
  const FloorMap map(grid);
  LevelBox place;
  place.center = {10, 0, 0};
  place.heading = 180;
  place.size = {2.6, 0.05, 5.5};
  const CarGeometry car = sedan();
  const Pose2 from{-4, 10, 0};
  ASSERT_FALSE(CarFootprint(car, 0.08).fits(grid, rearAxleOf(parkingGoal(place, 180, car, from).middle, car)))
      << "the fixture's first choice must not fit";

  const RoutePlanner planner(car, PlannerSettings{}, 0.3, 0.08);
  const RoutePlan route = planner.plan(map, from, 0, {}, 0, place, 180);
  ASSERT_TRUE(route.complete);
  EXPECT_GT(route.parkingMargin, 0);
  EXPECT_TRUE(CarCollision::headingPasses(180, static_cast<int>(headingOfTheta(route.parkedMiddle.theta))));
  EXPECT_NEAR(route.parkedMiddle.x, 10, 0.3);
}

TEST(RoutePlanner, APlanWithAStepBudgetStopsWhereItsSearchesUsedItUp) {
  // Around a wall to a gate, then on to a second one: a few hundred search steps in all.
  OccupancyGrid grid = openFloor();
  blockBox(grid, 8, -15, 9, 6);
  grid.updateClearance();
  const FloorMap map(grid);
  const CarGeometry car = sedan();
  auto gate = [](double x, double y) {
    LevelBox box;
    box.center = {static_cast<float>(x), 0.5f, static_cast<float>(y)};
    box.heading = 90;
    box.size = {6, 1, 1};
    return box;
  };
  const std::vector<LevelBox> gates{gate(20, -8), gate(20, 8)};
  const Pose2 from{0, -8, 0};
  auto planWith = [&](std::optional<int> budget) {
    return RoutePlanner(car, PlannerSettings{}, 0.3, 0.08, budget).plan(map, from, 0, gates, 0, std::nullopt, 0);
  };
  const RoutePlan unbounded = planWith(std::nullopt);
  ASSERT_TRUE(unbounded.complete);
  ASSERT_EQ(unbounded.crossings.size(), 2u);

  const RoutePlan starved = planWith(1);
  EXPECT_FALSE(starved.complete);
  EXPECT_TRUE(starved.crossings.empty()) << "one step reaches no gate round the wall";

  const RoutePlan ample = planWith(1'000'000);
  ASSERT_TRUE(ample.complete);
  ASSERT_EQ(ample.samples.size(), unbounded.samples.size()) << "a budget never reached changes nothing";
  for (std::size_t i = 0; i < ample.samples.size(); ++i)
    EXPECT_EQ(ample.samples[i].pose.x, unbounded.samples[i].pose.x);
}

}  // namespace
}  // namespace vm
