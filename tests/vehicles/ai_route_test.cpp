#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "ai_world.h"
#include "platform/program/Program.h"
#include "support/ScriptFields.h"

namespace vm {
namespace {

/// A route of four waypoints with a bend to the right, then one to the left,
/// driven by a car that starts 25 m before the first.
const std::vector<Vec3> kRoute = {{0, 0, 25}, {12, 0, 45}, {30, 0, 50}, {40, 0, 70}};

/// What the car did while it drove, frame by frame.
struct Trip {
  /// The waypoint indexes in the order the car drove to them.
  std::vector<int> targets;
  /// The car's closest approach to each waypoint while it was the target.
  std::vector<float> closest = std::vector<float>(kRoute.size(), 1e9f);
  float topSpeed = 0;
  /// Highest speed while steering more than 20 degrees, after the first second of such a bend.
  float bendSpeed = 0;
};

class AIRoute : public testing::Test {
 protected:
  void load(AICarDriving::Loop loop) {
    TrafficCarPlan plan;
    plan.loop = loop;
    plan.topSpeed = 25;
    plan.turnSpeed = 8;
    registerOneCarScene(engine_, kRoute, plan, &car_);
    engine_.tick();
  }

  /// Runs `seconds` and notes the trip; stops early once `until` holds.
  template <class Until>
  Trip drive(double seconds, Until until) {
    Trip trip;
    double bendFor = 0;
    const auto frames = static_cast<int>(seconds / engine_.frameTime());
    for (int f = 0; f < frames && !until(); ++f) {
      AICarDriving& d = *car_.driver;
      if (trip.targets.empty() || trip.targets.back() != d.waypointIndex()) trip.targets.push_back(d.waypointIndex());
      if (d.waypointIndex() >= 0 && d.waypointIndex() < static_cast<int>(kRoute.size())) {
        Vec3 at = car_.parts.car->transform().position();
        at.y = 0;
        float& c = trip.closest[static_cast<std::size_t>(d.waypointIndex())];
        c = std::min(c, distance(at, kRoute[static_cast<std::size_t>(d.waypointIndex())]));
      }
      engine_.tick();
      trip.topSpeed = std::max(trip.topSpeed, d.speed());
      bendFor = std::abs(d.steerOfLastStep()) > 20 ? bendFor + engine_.frameTime() : 0;
      if (bendFor > 1) trip.bendSpeed = std::max(trip.bendSpeed, d.speed());
    }
    return trip;
  }

  Program engine_;
  TrafficCarParts car_;
};

TEST_F(AIRoute, WithoutLoopItDrivesTheWaypointsInOrderThenStopsBrakedAtTheLast) {
  load(AICarDriving::Loop::No);
  AICarDriving& d = *car_.driver;
  const Trip trip = drive(90, [&] { return !d.isRunnable(); });
  ASSERT_FALSE(d.isRunnable()) << "the route's end was not reached";
  EXPECT_EQ(trip.targets, (std::vector<int>{0, 1, 2, 3}));
  for (std::size_t i = 0; i < kRoute.size(); ++i)
    EXPECT_LE(trip.closest[i], d.reachDistance() + 0.5f) << "waypoint " << i;
  EXPECT_GT(trip.topSpeed, 20) << "it speeds up on the straights";
  EXPECT_LT(trip.topSpeed, 25 * 1.25f);
  EXPECT_EQ(d.waypointIndex(), 4);

  engine_.runFor(5);
  EXPECT_TRUE(wheelsAre(car_, AICarDriving::kFullBrakeTorque, 0));
  const Vec3 v = car_.parts.body->velocity();
  EXPECT_LT(std::hypot(v.x, v.z), 0.05f) << "it stands";
  const Vec3 stop = car_.parts.car->transform().position();
  EXPECT_LT(distance({stop.x, 0, stop.z}, kRoute.back()), d.reachDistance() + 6) << "near its last waypoint";

  // Made runnable again (a car leaving its volume), it stays where it is, braked.
  test::setScriptField(d, "IsRunnable", true);
  engine_.runFor(3);
  EXPECT_EQ(d.waypointIndex(), 4);
  EXPECT_TRUE(wheelsAre(car_, AICarDriving::kFullBrakeTorque, 0));
  EXPECT_LT(distance(car_.parts.car->transform().position(), stop), 0.05f);
}

TEST_F(AIRoute, WithLoopItHeadsBackToTheRouteGroupAfterTheLastWaypoint) {
  load(AICarDriving::Loop::Yes);
  AICarDriving& d = *car_.driver;
  bool wrapped = false;
  int lastTarget = 0;
  const Trip trip = drive(150, [&] {
    wrapped = wrapped || (lastTarget == 3 && d.waypointIndex() == 0);
    lastTarget = d.waypointIndex();
    return wrapped && d.waypointIndex() == 1;  // waypoint 0 reached once more
  });
  EXPECT_TRUE(wrapped);
  EXPECT_TRUE(d.isRunnable());
  EXPECT_EQ(d.waypointIndex(), 1);
  ASSERT_GE(trip.targets.size(), 5u);
  EXPECT_EQ(std::vector<int>(trip.targets.begin(), trip.targets.begin() + 5), (std::vector<int>{0, 1, 2, 3, 0}));
}

TEST_F(AIRoute, ItSlowsDownInBends) {
  load(AICarDriving::Loop::Yes);
  const Trip trip = drive(150, [] { return false; });
  ASSERT_GT(trip.bendSpeed, 0) << "no bend was driven for a second";
  EXPECT_LT(trip.bendSpeed, trip.topSpeed * 0.8f);
}

}  // namespace
}  // namespace vm
