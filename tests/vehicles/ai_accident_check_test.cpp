#include <gtest/gtest.h>

#include "ai_world.h"
#include "platform/program/Program.h"

namespace vm {
namespace {

/// A car that stands at `start` when it starts, heading +Z towards a waypoint far ahead,
/// in a world whose physics never moves it.
struct CheckRig {
  explicit CheckRig(Vec3 start, bool runnable = true) {
    TrafficCarPlan plan;
    plan.position = start;
    plan.runnable = runnable;
    registerOneCarScene(engine, {{start.x, 0, 500}}, plan, &car);
    engine.tick();
  }
  Transform& pose() { return car.parts.car->transform(); }

  Program engine{stillPhysics()};
  TrafficCarParts car;
};

TEST(AIAccidentCheck, ACarThatHasNotMovedIsPutBackAtItsStartAfterFiveSeconds) {
  CheckRig rig({2, 0, 0}, false);
  AICarDriving& driver = *rig.car.driver;
  EXPECT_EQ(driver.runningRoutines("AccidentCheck"), 0u) << "a car that waits gets no check at its start";
  ASSERT_TRUE(driver.startRoutine("AccidentCheck"));

  rig.engine.runFor(2);
  // Stuck where it stood, but turned, with its route half done.
  rig.pose().setPosition({2, 0.3f, 0});
  rig.pose().setEulerAngles({0, 40, 0});
  driver.setWaypointIndex(2);
  rig.engine.runFor(2.9);
  EXPECT_NEAR(rig.pose().eulerAngles().y, 40, 1e-3) << "not yet: 4.9 s";

  rig.engine.runFor(0.2);
  EXPECT_EQ(rig.pose().position(), Vec3(2, 0, 0));
  EXPECT_LT(angleBetween(rig.pose().rotation(), Quat::identity()), 1e-3);
  EXPECT_TRUE(driver.isRunnable());
  EXPECT_EQ(driver.waypointIndex(), 0) << "it drives the route from waypoint 0";
  EXPECT_EQ(driver.runningRoutines("AccidentCheck"), 0u) << "one check per start";
}

TEST(AIAccidentCheck, ACarThatHasMovedIsLeftAloneAndGetsNoFurtherCheck) {
  CheckRig rig({0, 0, 0});
  AICarDriving& driver = *rig.car.driver;
  ASSERT_EQ(driver.runningRoutines("AccidentCheck"), 1u);
  rig.engine.runFor(1);
  rig.pose().setPosition({0, 0, 1});
  driver.setWaypointIndex(3);
  rig.engine.runFor(4.1);
  EXPECT_EQ(rig.pose().position(), Vec3(0, 0, 1));
  EXPECT_EQ(driver.waypointIndex(), 3);
  EXPECT_EQ(driver.positionAtLastCheck(), Vec3(0, 0, 1));
  EXPECT_EQ(driver.runningRoutines("AccidentCheck"), 0u);

  // Standing still from now on changes nothing until a check is started again.
  rig.engine.runFor(10);
  EXPECT_EQ(rig.pose().position(), Vec3(0, 0, 1));
  ASSERT_TRUE(driver.startRoutine("AccidentCheck"));
  rig.engine.runFor(5.1);
  EXPECT_EQ(rig.pose().position(), Vec3(0, 0, 0));
}

/// The car starts at `start`, is found at `now` when the check looks, and is put back or not.
struct RoundingCase {
  Vec3 start;
  Vec3 now;
  bool putBack;
};

void PrintTo(const RoundingCase& c, std::ostream* out) {
  *out << "x " << c.start.x << " -> " << c.now.x << (c.putBack ? ": put back" : ": left alone");
}

class AIAccidentRounding : public testing::TestWithParam<RoundingCase> {};

TEST_P(AIAccidentRounding, PositionsAreComparedToTheCentimetreWithHalvesToEven) {
  const RoundingCase& c = GetParam();
  CheckRig rig(c.start);
  rig.pose().setPosition(c.now);
  rig.engine.runFor(5.1);
  EXPECT_EQ(rig.pose().position(), c.putBack ? c.start : c.now);
}

INSTANTIATE_TEST_SUITE_P(Cases, AIAccidentRounding,
                         testing::Values(RoundingCase{{1, 0, 0}, {1.004f, 0, 0}, true},
                                         RoundingCase{{1, 0, 0}, {1.006f, 0, 0}, false},
                                         // 0.125 rounds to 0.12 and 0.375 to 0.38: halves go to the even hundredth.
                                         RoundingCase{{0.125f, 0, 0}, {0.12f, 0, 0}, true},
                                         RoundingCase{{0.125f, 0, 0}, {0.13f, 0, 0}, false},
                                         RoundingCase{{0.375f, 0, 0}, {0.38f, 0, 0}, true},
                                         RoundingCase{{-0.125f, 0, 0}, {-0.12f, 0, 0}, true},
                                         RoundingCase{{0, 0, 3}, {0, 0, 3.004f}, true},
                                         RoundingCase{{0, 0, 3}, {0, 0, 2.994f}, false},
                                         // Height does not count.
                                         RoundingCase{{0, 0, 3}, {0, 2, 3}, true}));

}  // namespace
}  // namespace vm
